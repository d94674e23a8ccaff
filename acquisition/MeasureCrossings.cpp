/*
 * Finds the rising and falling edges of a record between a low and a high value and adds up rise
 * times, fall times and the widths of high pulses, in samples. The scanner takes samples in index
 * order, notes where they cross five levels, and reports an edge once the signal has passed the
 * hysteresis band from 40 % to 60 %. FindCrossings feeds it each finite sample on the scalar path;
 * on the others it uses the block summaries to visit just the samples where the band changes.
 */
#include "acquisition/MeasureCrossings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "acquisition/MeasureBands.h"
#include "wavelib/ColumnScan.h"

namespace {

// The order is that of the values in level_, and the count must match what TBands takes.
enum Level { kRef10, kHystLow, kMid, kHystHigh, kRef90, kLevels };
static_assert(kLevels == kBandLevels);
enum class State { Unknown, Low, High };

class Scanner {
public:
    Scanner(double low, double high)
    {
        const double a = high - low;
        // For low 0 and high 5 the levels are 0.5, 2, 2.5, 3 and 4.5.
        level_ = {low + 0.1 * a, low + 0.4 * a, low + 0.5 * a, low + 0.6 * a, low + 0.9 * a};
        up_.fill(NAN);
        down_.fill(NAN);
    }

    bool HasPrevious() const { return havePrev_; }
    float Previous() const { return prev_; }
    const std::array<double, kLevels>& Levels() const { return level_; }

    // Moves the last sample without looking for crossings or touching the state, so no level may
    // lie between the old and the new value unless the caller has dealt with it.
    void SkipTo(double index, float value)
    {
        prevIndex_ = index;
        prev_ = value;
        prevZone_ = Zone(value);
    }

    void Sample(double i, float v)
    {
        if (!havePrev_) {
            havePrev_ = true;
            // The first sample sets a state but reports no edge. Between the hysteresis levels it
            // stays Unknown, and leaving Unknown later reports none either, as the other side was
            // not seen.
            state_ = v >= level_[kHystHigh] ? State::High : v < level_[kHystLow] ? State::Low : State::Unknown;
            SkipTo(i, v);
            return;
        }
        // Most samples stay between the same two levels: nothing to do but move on.
        const int zone = Zone(v);
        if (zone == prevZone_) {
            prevIndex_ = i;
            prev_ = v;
            return;
        }
        // One sample may cross several levels. The crossings are noted before the state changes,
        // because Rising and Falling read the times stored here.
        for (int k = 0; k < kLevels; ++k)
            if ((prev_ < level_[k]) != (v < level_[k])) Crossed(k, i, v);
        if (state_ != State::High && v >= level_[kHystHigh]) {
            if (state_ == State::Low) Rising();
            state_ = State::High;
        } else if (state_ != State::Low && v < level_[kHystLow]) {
            if (state_ == State::High) Falling();
            state_ = State::Low;
        }
        SkipTo(i, v);
    }

    const TCrossings& Result() const { return c_; }

private:
    // How many levels lie at or below v.
    int Zone(float v) const
    {
        int z = 0;
        for (double l : level_) z += v >= l ? 1 : 0;
        return z;
    }

    void Crossed(int k, double i, float v)
    {
        // Linear interpolation: from 1 at index 7 to 5 at index 8, level 2.5 is crossed at 7 + 1.5
        // / 4 = 7.375. The divisor is not 0, as the two values lie on different sides of the
        // level.
        const double t = prevIndex_ + (level_[k] - prev_) / (double(v) - prev_) * (i - prevIndex_);
        if (v >= level_[k]) {
            up_[k] = t;
            // Completes a rise whose 90 % crossing comes in a later sample than the transition.
            if (k == kRef90 && pendingRise_) AddRise(t);
        } else {
            down_[k] = t;
            if (k == kRef10 && pendingFall_) AddFall(t);
        }
    }

    static void Record(TEdges& e, double t)
    {
        if (e.Count++ == 0) e.First = t;
        e.Last = t;
    }

    void AddRise(double t90)
    {
        c_.RiseSum += t90 - start_;
        ++c_.Rises;
        pendingRise_ = false;
    }

    void AddFall(double t10)
    {
        c_.FallSum += t10 - start_;
        ++c_.Falls;
        pendingFall_ = false;
    }

    // Since the last opposite transition: a reference crossing older than it belongs to
    // an edge that did not reach the reference level.
    static bool Since(double t, double mid, double opposite)
    {
        // A NaN t means the level was not crossed in this direction yet, as when a record starts
        // above 10 %: that edge counts but gets no rise time. A NaN opposite means there is no
        // earlier transition to be older than.
        return !std::isnan(t) && t <= mid && (std::isnan(opposite) || t >= opposite);
    }

    // Dates the edge at the latest upward 50 % crossing, so wobbling inside the hysteresis band
    // adds no edges. A fall still waiting for its 10 % crossing is dropped, since the signal
    // turned back before reaching it.
    void Rising()
    {
        const double mid = up_[kMid];
        Record(c_.Rising, mid);
        pendingFall_ = false;
        pendingRise_ = false;
        if (Since(up_[kRef10], mid, lastFall_)) {
            start_ = up_[kRef10];
            // A 90 % crossing at or after mid belongs to this edge: the same sample leapt past
            // both levels. An older one is left from an earlier edge, and the rise waits for
            // Crossed.
            if (!std::isnan(up_[kRef90]) && up_[kRef90] >= mid)
                AddRise(up_[kRef90]);
            else
                pendingRise_ = true;
        }
        lastRise_ = mid;
    }

    void Falling()
    {
        const double mid = down_[kMid];
        Record(c_.Falling, mid);
        // A record that starts high has a first fall with no rise before it, and so no width.
        if (!std::isnan(lastRise_)) {
            c_.WidthSum += mid - lastRise_;
            ++c_.Widths;
        }
        pendingRise_ = false;
        pendingFall_ = false;
        if (Since(down_[kRef90], mid, lastRise_)) {
            start_ = down_[kRef90];
            if (!std::isnan(down_[kRef10]) && down_[kRef10] >= mid)
                AddFall(down_[kRef10]);
            else
                pendingFall_ = true;
        }
        lastFall_ = mid;
    }

    std::array<double, kLevels> level_{};
    std::array<double, kLevels> up_{}, down_{};  // the latest crossing of each level
    bool havePrev_ = false;
    double prevIndex_ = 0;
    float prev_ = 0;
    int prevZone_ = 0;
    State state_ = State::Unknown;
    double lastRise_ = NAN, lastFall_ = NAN;
    bool pendingRise_ = false, pendingFall_ = false;
    double start_ = 0;  // the 10 % (rise) or 90 % (fall) crossing of a pending edge
    TCrossings c_;
};

void EachSample(Scanner& s, std::span<const float> x, size_t begin, size_t end)
{
    // Samples that are not finite are passed over but keep their index, so a crossing is
    // interpolated across the gap.
    for (size_t i = begin; i < end; ++i)
        if (IsFinite(x[i])) s.Sample(double(i), x[i]);
}

// A block of finite samples: only those that enter another band can cross a level.
void BandChanges(Scanner& s, const TBands& bands, std::span<const float> x, size_t begin,
                 const TBlockStats& block)
{
    // Clearing the lowest set bit steps through the changes in index order: a mask of 10100 in
    // binary yields samples 2 and 4 of the block.
    for (uint64_t changes = bands.Changes(x.data() + begin, s.Previous()); changes != 0; changes &= changes - 1) {
        const size_t i = begin + size_t(__builtin_ctzll(changes));
        // The scanner may stand many samples back. Bringing it to the direct neighbour makes the
        // crossing interpolate over one interval; the samples passed over lie in the same band.
        if (i > begin) s.SkipTo(double(i - 1), x[i - 1]);
        s.Sample(double(i), x[i]);
    }
    s.SkipTo(double(begin + kMeasureBlock - 1), block.Last);
}

// One past the run of blocks from `b` on whose finite samples all lie in the band of the
// scanner's last sample: nothing in them crosses a level.
size_t QuietRun(const Scanner& s, const TBands& bands, const std::vector<TBlockStats>& blocks, size_t b)
{
    const int band = bands.Band(s.Previous());
    // The extremes say nothing of NaN or infinite samples, so a block that has some ends the run,
    // as does a short last block.
    while (b < blocks.size() && blocks[b].Finite == kMeasureBlock && bands.Holds(band, blocks[b].Lo, blocks[b].Hi))
        ++b;
    return b;
}

} // namespace

TCrossings FindCrossings(TScanPath path, std::span<const float> x,
                         const std::vector<TBlockStats>& blocks, double low, double high)
{
    Scanner s(low, high);
    if (path == TScanPath::Scalar) {
        EachSample(s, x, 0, x.size());
        return s.Result();
    }
    const TBands bands(path, s.Levels());
    for (size_t b = 0; b < blocks.size(); ++b) {
        const size_t begin = b * kMeasureBlock;
        // Without a previous sample there is no band to compare with, and a block that is short or
        // has samples that are not finite is read one by one.
        if (!s.HasPrevious() || blocks[b].Finite < kMeasureBlock) {
            EachSample(s, x, begin, std::min(x.size(), begin + kMeasureBlock));
            continue;
        }
        const size_t quiet = QuietRun(s, bands, blocks, b);
        if (quiet == b) {
            BandChanges(s, bands, x, begin, blocks[b]);
            continue;
        }
        s.SkipTo(double(quiet * kMeasureBlock - 1), blocks[quiet - 1].Last);
        // The loop's own ++b then goes on to block quiet: from b = 3 and quiet = 6, b becomes 5
        // here and 6 next.
        b = quiet - 1;
    }
    return s.Result();
}
