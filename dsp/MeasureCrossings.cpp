#include "dsp/MeasureCrossings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/ColumnScan.h"
#include "dsp/MeasureBands.h"

namespace {

enum Level { kRef10, kHystLow, kMid, kHystHigh, kRef90, kLevels };
static_assert(int(kLevels) == kBandLevels);
enum class State { Unknown, Low, High };

class Scanner {
public:
    Scanner(const float* x, double low, double high) : x_(x)
    {
        const double a = high - low;
        level_ = {low + 0.1 * a, low + 0.4 * a, low + 0.5 * a, low + 0.6 * a, low + 0.9 * a};
    }

    bool HasPrevious() const { return havePrev_; }
    float Previous() const { return prev_; }
    const std::array<double, kLevels>& Levels() const { return level_; }

    void SkipTo(int64_t index, float value)
    {
        prevIndex_ = index;
        prev_ = value;
        prevZone_ = kZoneUnknown;  // worked out when a sample needs it
    }

    void Sample(int64_t i, float v)
    {
        if (!havePrev_) {
            havePrev_ = true;
            state_ = v >= level_[kHystHigh] ? State::High : v < level_[kHystLow] ? State::Low : State::Unknown;
            SkipTo(i, v);
            return;
        }
        // Most samples stay between the same two levels: nothing to do but move on.
        const int zone = Zone(v);
        if (prevZone_ == kZoneUnknown) prevZone_ = Zone(prev_);
        if (zone == prevZone_) {
            prevIndex_ = i;
            prev_ = v;
            return;
        }
        for (int k = 0; k < kLevels; ++k)
            if ((prev_ < level_[k]) != (v < level_[k])) Crossed(k, i, v);
        Transition(v);
        SkipTo(i, v);
        prevZone_ = zone;
    }

    // A block of kMeasureBlock finite samples from `begin`, given for each level the bits
    // of the samples that cross it upwards and downwards (from the sample before): the
    // same as Sample on each sample in turn. `crossed` holds the timed levels (10, 50 and
    // 90 %) whose bits may be set. Between two samples that change the state or complete
    // a pending edge, a crossing only overwrites the latest one of its level, so only the
    // last of each is worked out.
    [[gnu::always_inline]] void Block(size_t begin, const float* x, const std::array<uint64_t, kLevels>& up,
                                      const std::array<uint64_t, kLevels>& down, unsigned crossed)
    {
        for (int from = 0; from < kMeasureBlock;) {
            const uint64_t rest = ~uint64_t(0) << from;
            const uint64_t events = Events(up, down) & rest;
            const int to = events ? __builtin_ctzll(events) : kMeasureBlock;
            const uint64_t between = to == kMeasureBlock ? rest : rest & ((uint64_t(1) << to) - 1);
            for (unsigned m = crossed; m != 0; m &= m - 1) {
                const size_t k = size_t(__builtin_ctz(m));
                Latest(up[k] & between, begin, up_[k]);
                Latest(down[k] & between, begin, down_[k]);
            }
            if (to == kMeasureBlock) break;
            Event(begin, x, to, up, down);
            from = to + 1;
        }
        SkipTo(int64_t(begin) + kMeasureBlock - 1, x[kMeasureBlock - 1]);
    }

    const TCrossings& Result() const { return c_; }

private:
    // Sample on block sample `to`, which crosses the levels its bits of up and down say.
    void Event(size_t begin, const float* x, int to, const std::array<uint64_t, kLevels>& up,
               const std::array<uint64_t, kLevels>& down)
    {
        const int64_t i = int64_t(begin) + to;
        if (to > 0) {
            prevIndex_ = i - 1;
            prev_ = x[to - 1];
        }
        const float v = x[to];
        const uint64_t bit = uint64_t(1) << to;
        for (int k = 0; k < kLevels; ++k)
            if (((up[size_t(k)] | down[size_t(k)]) & bit) != 0) Crossed(k, i, v);
        Transition(v);
        SkipTo(i, v);
    }

    void Transition(float v)
    {
        if (state_ != State::High && v >= level_[kHystHigh]) {
            if (state_ == State::Low) Rising();
            state_ = State::High;
        } else if (state_ != State::Low && v < level_[kHystLow]) {
            if (state_ == State::High) Falling();
            state_ = State::Low;
        }
    }

    // The crossings that do more than note the latest crossing of a level.
    uint64_t Events(const std::array<uint64_t, kLevels>& up, const std::array<uint64_t, kLevels>& down) const
    {
        uint64_t e = state_ == State::High ? down[kHystLow]
                   : state_ == State::Low  ? up[kHystHigh]
                                           : up[kHystHigh] | down[kHystLow];
        if (pendingRise_) e |= up[kRef90];
        if (pendingFall_) e |= down[kRef10];
        return e;
    }

    // A crossing between two samples of the record, timed only when it is read: most are
    // overwritten by a later crossing of the same level first.
    struct Crossing {
        int64_t FromIndex = -1, Index = 0;  // -1: none yet
    };

    double Time(const Crossing& c, int k) const
    {
        if (c.FromIndex < 0) return NAN;
        const float from = x_[c.FromIndex], to = x_[c.Index];
        return double(c.FromIndex) +
               (level_[size_t(k)] - from) / (double(to) - from) * (double(c.Index) - double(c.FromIndex));
    }

    // The last of the crossings `bits` into `latest`.
    void Latest(uint64_t bits, size_t begin, Crossing& latest) const
    {
        if (bits == 0) return;
        const int j = 63 - __builtin_clzll(bits);
        const int64_t index = int64_t(begin) + j;
        latest = {j > 0 ? index - 1 : prevIndex_, index};
    }

    // How many levels lie at or below v.
    int Zone(float v) const
    {
        int z = 0;
        for (double l : level_) z += v >= l ? 1 : 0;
        return z;
    }

    void Crossed(int k, int64_t i, float v)
    {
        const Crossing c{prevIndex_, i};
        if (v >= level_[size_t(k)]) {
            up_[size_t(k)] = c;
            if (k == kRef90 && pendingRise_) AddRise(Time(c, k));
        } else {
            down_[size_t(k)] = c;
            if (k == kRef10 && pendingFall_) AddFall(Time(c, k));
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
        return !std::isnan(t) && t <= mid && (std::isnan(opposite) || t >= opposite);
    }

    void Rising()
    {
        const double mid = Time(up_[kMid], kMid);
        const double t10 = Time(up_[kRef10], kRef10), t90 = Time(up_[kRef90], kRef90);
        Record(c_.Rising, mid);
        pendingFall_ = false;
        pendingRise_ = false;
        if (Since(t10, mid, lastFall_)) {
            start_ = t10;
            if (!std::isnan(t90) && t90 >= mid)
                AddRise(t90);
            else
                pendingRise_ = true;
        }
        lastRise_ = mid;
    }

    void Falling()
    {
        const double mid = Time(down_[kMid], kMid);
        const double t90 = Time(down_[kRef90], kRef90), t10 = Time(down_[kRef10], kRef10);
        Record(c_.Falling, mid);
        if (!std::isnan(lastRise_)) {
            c_.WidthSum += mid - lastRise_;
            ++c_.Widths;
        }
        pendingRise_ = false;
        pendingFall_ = false;
        if (Since(t90, mid, lastRise_)) {
            start_ = t90;
            if (!std::isnan(t10) && t10 >= mid)
                AddFall(t10);
            else
                pendingFall_ = true;
        }
        lastFall_ = mid;
    }

    const float* x_;
    std::array<double, kLevels> level_{};
    std::array<Crossing, kLevels> up_{}, down_{};  // the latest crossing of each level
    bool havePrev_ = false;
    int64_t prevIndex_ = 0;
    float prev_ = 0;
    static constexpr int kZoneUnknown = -1;
    int prevZone_ = kZoneUnknown;
    State state_ = State::Unknown;
    double lastRise_ = NAN, lastFall_ = NAN;
    bool pendingRise_ = false, pendingFall_ = false;
    double start_ = 0;  // the 10 % (rise) or 90 % (fall) crossing of a pending edge
    TCrossings c_;
};

constexpr size_t kAhead = 12 * kMeasureBlock;

void EachSample(Scanner& s, std::span<const float> x, size_t begin, size_t end)
{
    for (size_t i = begin; i < end; ++i)
        if (IsFinite(x[i])) s.Sample(int64_t(i), x[i]);
}

// A block of finite samples that crosses a level or starts on another side of one than
// the scanner's last sample (`prev`: the levels at or below it): each level's crossings
// from the block's one load, compared only for the levels between the block's extremes.
template <class TBlock>
[[gnu::always_inline]] inline void Changes(Scanner& s, const TBands& bands, std::span<const float> x, size_t begin,
                                           const TBlockStats& stats, unsigned prev)
{
    const unsigned lo = bands.AtOrBelow(stats.Lo), hi = bands.AtOrBelow(stats.Hi);
    const unsigned active = (hi | prev) & ~(lo & prev);
    const TBlock block = TBlock::Load(x.data() + begin);
    std::array<uint64_t, kLevels> up{}, down{};
    for (unsigned m = active; m != 0; m &= m - 1) {
        const int k = __builtin_ctz(m);
        const uint64_t above = lo >> k & 1 ? ~uint64_t(0) : hi >> k & 1 ? block.AtOrAbove(bands.At(k)) : 0;
        const uint64_t before = above << 1 | (prev >> k & 1);
        up[size_t(k)] = above & ~before;
        down[size_t(k)] = ~above & before;
    }
    constexpr unsigned kTimed = 1u << kRef10 | 1u << kMid | 1u << kRef90;
    s.Block(begin, x.data() + begin, up, down, active & kTimed);
}

// The search on blocks: which blocks need a look is worked out 64 blocks at a time from
// their statistics alone, so that the blocks in between cost neither a look nor a branch.
template <class TBlock>
[[gnu::always_inline]] inline TCrossings Search(std::span<const float> x, const std::vector<TBlockStats>& blocks,
                                                Scanner& s)
{
    const TBands bands(s.Levels());
    const size_t n = blocks.size();
    size_t next = 0;  // one past the last block looked at
    for (size_t base = 0; base < n; base += 64) {
        const size_t count = std::min<size_t>(64, n - base);
        for (uint64_t busy = TBlock::Busy(bands, blocks.data(), base, count); busy != 0; busy &= busy - 1) {
            const size_t b = base + size_t(__builtin_ctzll(busy)), begin = b * kMeasureBlock;
            if (b > next) s.SkipTo(int64_t(begin) - 1, blocks[b - 1].Last);  // past blocks of finite samples
            next = b + 1;
            if (!s.HasPrevious() || blocks[b].Finite < kMeasureBlock) {
                EachSample(s, x, begin, std::min(x.size(), begin + kMeasureBlock));
                continue;
            }
            // A block that needs a look is often followed by more: ask for them early.
            if (begin + kAhead + kMeasureBlock <= x.size())
                for (int line = 0; line < kMeasureBlock; line += 16) __builtin_prefetch(x.data() + begin + kAhead + line);
            Changes<TBlock>(s, bands, x, begin, blocks[b], bands.AtOrBelow(s.Previous()));
        }
    }
    return s.Result();
}

#if W5_BANDS_X86
__attribute__((aligned(64))) TCrossings SearchSse2(std::span<const float> x, const std::vector<TBlockStats>& blocks, Scanner& s)
{
    return Search<TBlockSse2>(x, blocks, s);
}

// Aligned to a cache line: where its loop's branches fall in the line was seen to move
// its time by a quarter.
__attribute__((target("avx2"), aligned(64))) TCrossings SearchAvx2(std::span<const float> x,
                                                      const std::vector<TBlockStats>& blocks, Scanner& s)
{
    return Search<TBlockAvx2>(x, blocks, s);
}
#endif

} // namespace

TCrossings FindCrossings(TScanPath path, std::span<const float> x,
                         const std::vector<TBlockStats>& blocks, double low, double high)
{
    Scanner s(x.data(), low, high);
#if W5_BANDS_X86
    if (path == TScanPath::Avx2 && ScanPathAvailable(TScanPath::Avx2)) return SearchAvx2(x, blocks, s);
    if (path != TScanPath::Scalar) return SearchSse2(x, blocks, s);
#endif
    (void)path;
    (void)blocks;
    EachSample(s, x, 0, x.size());
    return s.Result();
}
