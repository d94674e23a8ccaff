// The engine's min/max summaries of its long records (the summary itself is
// dsp/MinMaxPyramid.h). Engine-internal.
#pragma once

#include <unordered_map>

#include "dsp/MinMaxPyramid.h"
#include "wavelib/Engine.h"

// The engine's summaries, one per long record, rebuilt on the first read after the
// record's samples, length or generation changed.
//
// A summary costs about two scans to build, so it is built when the same samples are
// read a second time (a redraw, a zoom, a scroll of a loaded record): a live trace,
// whose samples change before every draw, is scanned and never summarised.
struct TWaveData::Summaries {
    struct Stamp {
        const float* data = nullptr;
        int64_t count = -1;
        uint64_t generation = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp seen;      // the samples of the last read
        Stamp built;     // the samples the pyramid summarises
        TMinMaxPyramid pyramid;
    };
    std::unordered_map<const TSignal*, Entry> entries;
    // The summary to read for one draw or statistic of sig; null: scan the samples.
    const TMinMaxPyramid* For(const TSignal& sig);
};
