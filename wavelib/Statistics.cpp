// The statistics the readouts ask of a record every pass, kept while its samples stay.
#include <algorithm>

#include "dsp/Sum.h"
#include "wavelib/Kept.h"

float TWaveData::CalcMean(TSignal* sig, int32_t start, int32_t end)
{
    if (!sig) return 0;
    start = std::max<int32_t>(start, 0);
    end = std::min(end, sig->Count);
    // Stamped after clamping, so requests that clip to the same samples share one result; the rate
    // plays no part in a mean and stays 0.
    const Kept::Stamp now{sig->Data, sig->Count, sig->Generation, start, end, 0};
    Kept::Mean& kept = kept_->means[sig];
    if (!(kept.stamp == now)) {
        kept.value = end > start ? float(LaneSum(sig->Data + start, end - start) / (end - start))
                                 : 0.0f;
        kept.stamp = now;
    }
    sig->Mean = kept.value;
    return sig->Mean;
}

const TMeasurements& TWaveData::MeasureVisible(const TSignal* sig)
{
    static const TMeasurements none;
    if (!sig) return none;
    const std::span<const float> visible = VisibleSamples(*sig);
    const int64_t begin = visible.empty() ? 0 : visible.data() - sig->Data;
    // The rate is part of the stamp because Measure takes it: a new rate over the same samples
    // measures again.
    const Kept::Stamp now{sig->Data, sig->Count, sig->Generation,
                          begin, begin + int64_t(visible.size()), sig->SampleRate};
    Kept::Measured& kept = kept_->measured[sig];
    if (!(kept.stamp == now)) {
        kept.value = Measure(visible, sig->SampleRate);
        kept.stamp = now;
    }
    // The reference is to the kept entry, which a later call for this record may overwrite.
    return kept.value;
}
