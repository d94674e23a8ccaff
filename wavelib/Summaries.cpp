// The engine's summaries: one per long record, and the ranges read from them.
#include "wavelib/Summaries.h"

#include <algorithm>

#include "dsp/ColumnScan.h"

const TMinMaxPyramid* TWaveData::Summaries::For(const TSignal& sig)
{
    if (sig.Count < kPyramidMinCount) return nullptr;
    Entry& e = entries[&sig];
    const Stamp now{sig.Data, sig.Count, sig.Generation};
    if (e.built == now) return &e.pyramid;
    // First sight of these samples: note them and let the caller scan. A second call with the same
    // stamp builds the pyramid, a third returns it from the check above.
    if (!(e.seen == now)) {
        e.seen = now;
        return nullptr;
    }
    e.pyramid.Build(sig.Data, sig.Count);
    e.built = now;
    return &e.pyramid;
}

const TMinMaxPyramid* TWaveData::SummaryFor(const TSignal* sig)
{
    return sig ? summaries_->For(*sig) : nullptr;
}

void TWaveData::RangeMinMax(TSignal* sig, int64_t begin, int64_t end, float& lo, float& hi)
{
    begin = std::max<int64_t>(begin, 0);
    // A null record gets end 0 while begin is at least 0, so the empty branch returns before sig
    // is dereferenced.
    end = sig ? std::min<int64_t>(end, sig->Count) : 0;
    if (end <= begin) {
        ColumnMinMax(nullptr, 0, lo, hi);
        return;
    }
    TMinMaxPyramid::RangeOf(SummaryFor(sig), sig->Data, begin, end, lo, hi);
}
