// What the engine keeps of its records' statistics between reads. Engine-internal.
#pragma once

#include <unordered_map>

#include "dsp/Measurements.h"
#include "wavelib/Engine.h"

// The mean of a range and the measurements of the visible samples, one of each per
// record: an idle pass asks for them again and again over samples that stay as they
// are, and a long record costs a full read each time.
struct TWaveData::Kept {
    // The samples and the question asked of them: any change asks again.
    struct Stamp {
        const float* data = nullptr;
        int64_t count = -1;
        uint64_t generation = 0;
        int64_t begin = 0, end = 0;
        double rate = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Mean {
        Stamp stamp;
        float value = 0;
    };
    struct Measured {
        Stamp stamp;
        TMeasurements value;
    };
    std::unordered_map<const TSignal*, Mean> means;
    std::unordered_map<const TSignal*, Measured> measured;
};
