// The min/max scan at memory speed: every vector path and the long-record summaries give
// exactly the plain loop's answer, and a trace written into the pixels covers what the
// painter's fill covers.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "dsp/ColumnScan.h"
#include "dsp/MinMaxPyramid.h"
#include "raster/PixelFill.h"
#include "wavelib/Engine.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const TScanPath kPaths[] = {TScanPath::Scalar, TScanPath::Sse2, TScanPath::Avx2};

std::vector<float> Noise(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-5.0f, 5.0f);
    std::vector<float> v(n);
    for (float& x : v) x = d(gen);
    return v;
}

// Every kind of value that orders differently: NaN anywhere, both infinities, both zeros.
void Sprinkle(std::vector<float>& v, uint32_t seed)
{
    std::mt19937 gen(seed);
    const float odd[] = {kNaN, kInf, -kInf, 0.0f, -0.0f, kNaN};
    for (size_t i = 0; i < v.size(); ++i)
        if (gen() % 7 == 0) v[i] = odd[gen() % 6];
}

struct MinMax {
    float lo, hi;
};

MinMax Plain(const float* d, int64_t n)
{
    MinMax r;
    ColumnMinMaxOn(TScanPath::Scalar, d, n, r.lo, r.hi);
    return r;
}

// Equal values; zeros of either sign are the same value, as the rows drawn from them are.
void ExpectSame(const MinMax& want, float lo, float hi, const char* what)
{
    EXPECT_EQ(lo, want.lo) << what;
    EXPECT_EQ(hi, want.hi) << what;
}

} // namespace

TEST(ColumnScan, EveryPathGivesThePlainLoopsAnswer)
{
    const int64_t lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65, 1000, 4099};
    for (const int kind : {0, 1, 2}) {
        std::vector<float> v = Noise(4200, 7u + unsigned(kind));
        if (kind == 1) Sprinkle(v, 11);
        if (kind == 2) std::fill(v.begin(), v.end(), kNaN);
        for (const int64_t n : lengths)
            for (const int64_t offset : {0, 1, 3}) {
                const MinMax want = Plain(v.data() + offset, n);
                for (const TScanPath path : kPaths) {
                    if (!ScanPathAvailable(path)) continue;
                    float lo, hi;
                    ColumnMinMaxOn(path, v.data() + offset, n, lo, hi);
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " n " << n << " offset "
                                                    << offset << " path " << int(path));
                    ExpectSame(want, lo, hi, "scan");
                }
            }
    }
    float lo, hi;
    ColumnMinMax(nullptr, 0, lo, hi);
    EXPECT_EQ(lo, kInf);
    EXPECT_EQ(hi, -kInf);
}

TEST(ColumnScan, BlocksEqualThePlainLoopPerBlock)
{
    std::vector<float> v = Noise(size_t(kScanBlock) * 40 + 3, 5);
    Sprinkle(v, 9);
    std::fill_n(v.begin() + 1 + kScanBlock * 2, kScanBlock, kNaN);  // one block all NaN
    const int64_t blocks = 40;
    for (const TScanPath path : kPaths) {
        if (!ScanPathAvailable(path)) continue;
        std::vector<float> lo(static_cast<size_t>(blocks) + 0), hi(lo.size());
        BlockMinMaxOn(path, v.data() + 1, blocks, lo.data(), hi.data());  // unaligned
        for (int64_t b = 0; b < blocks; ++b) {
            SCOPED_TRACE(testing::Message() << "block " << b << " path " << int(path));
            ExpectSame(Plain(v.data() + 1 + b * kScanBlock, kScanBlock), lo[size_t(b)],
                       hi[size_t(b)], "block");
        }
    }
}

// Random views of records short and long, with ends inside blocks and beyond the record:
// the engine's answer (from the summary where the record is long) is the plain scan's.
TEST(MinMaxSummary, AnyViewEqualsTheScanAndFollowsChangedData)
{
    for (const int32_t count : {1, 1000, 65537, 5000000}) {
        TWaveData engine;
        TSignal* s = engine.AddSignal(count);
        std::vector<float> v = Noise(size_t(count), uint32_t(count));
        Sprinkle(v, 3);
        std::copy(v.begin(), v.end(), s->Data);
        std::mt19937 gen(uint32_t(count) + 1);
        auto check = [&](int views) {
            for (int i = 0; i < views; ++i) {
                const int64_t a = int64_t(gen() % uint32_t(count + 10)) - 5;
                const int64_t len = i % 3 == 0 ? int64_t(gen() % 300) : int64_t(gen() % uint32_t(count + 1));
                const int64_t b = a + len + 3;
                float lo, hi;
                engine.RangeMinMax(s, a, b, lo, hi);
                const int64_t ca = std::max<int64_t>(a, 0), cb = std::min<int64_t>(b, count);
                SCOPED_TRACE(testing::Message() << count << ": " << a << ".." << b);
                ExpectSame(Plain(s->Data + ca, std::max<int64_t>(cb - ca, 0)), lo, hi, "view");
            }
        };
        check(300);
        // New samples in an already summarised record count once they are marked: the old
        // ones held infinities, the new ones two finite spikes.
        const std::vector<float> fresh = Noise(size_t(count), 99);
        std::copy(fresh.begin(), fresh.end(), s->Data);
        s->Data[count / 2] = 1e6f;
        s->Data[count / 3] = -1e6f;
        MarkChanged(s);
        float lo, hi;
        engine.RangeMinMax(s, 0, count, lo, hi);
        if (count > 2) {
            EXPECT_EQ(hi, 1e6f);
            EXPECT_EQ(lo, -1e6f);
        }
        Sprinkle(v, 4);
        std::copy(v.begin(), v.end(), s->Data);
        MarkChanged(s);
        check(100);
    }
}

// Views whose ends lie on, or one sample either side of, the blocks of every level, so
// that columns covering exactly one coarse block, or one block and a sample, are met.
// The odd values are sparse here, so that the coarse summaries hold finite values that
// a block missed or taken twice would change.
TEST(MinMaxSummary, ViewsOnBlockEdgesOfEveryLevel)
{
    constexpr int64_t kTop = TMinMaxPyramid::kBaseBlock * 8 * 8 * 8 * 8 * 8;
    const int32_t count = int32_t(2 * kTop + 100);
    TWaveData engine;
    TSignal* s = engine.AddSignal(count);
    std::vector<float> v = Noise(size_t(count), 21);
    for (size_t i = 0; i < v.size(); i += 37) v[i] = kNaN;
    std::fill_n(v.begin() + 3 * TMinMaxPyramid::kBaseBlock, TMinMaxPyramid::kBaseBlock, kNaN);
    v[size_t(count) * 3 / 4] = -0.0f;
    v[size_t(count) - 7] = kInf;
    std::copy(v.begin(), v.end(), s->Data);
    for (int64_t size = TMinMaxPyramid::kBaseBlock; size <= kTop; size *= 8)
        for (const int64_t blocks : {1, 2, 7, 8, 9})
            for (const int64_t m : {int64_t(0), int64_t(1), count / size / 2})
                for (const int64_t da : {-1, 0, 1})
                    for (const int64_t db : {-1, 0, 1}) {
                        const int64_t a = std::max<int64_t>(m * size + da, 0);
                        const int64_t b = std::min<int64_t>((m + blocks) * size + db, count);
                        if (b <= a) continue;
                        float lo, hi;
                        engine.RangeMinMax(s, a, b, lo, hi);
                        SCOPED_TRACE(testing::Message() << a << ".." << b);
                        ExpectSame(Plain(s->Data + a, b - a), lo, hi, "edge view");
                    }
}

TEST(MinMaxSummary, DegenerateRecordsAndViews)
{
    TWaveData engine;
    TSignal* nan = engine.AddSignal(200000);
    std::fill_n(nan->Data, nan->Count, kNaN);
    float lo, hi;
    engine.RangeMinMax(nan, 0, nan->Count, lo, hi);
    EXPECT_EQ(lo, kInf);
    EXPECT_EQ(hi, -kInf);
    engine.RangeMinMax(nan, nan->Count + 10, nan->Count + 5000, lo, hi);  // past the end
    EXPECT_EQ(lo, kInf);
    TSignal* empty = engine.AddSignal(0);
    engine.RangeMinMax(empty, 0, 100, lo, hi);
    EXPECT_EQ(hi, -kInf);
    engine.CalcMinMax(nan, 0, nan->Count);  // the running values keep their +-1e30
    EXPECT_EQ(nan->MinValue, 1e30f);
    EXPECT_EQ(nan->MaxValue, -1e30f);
}

// A trace written into the pixels covers exactly what the painter's solid fill covers,
// rectangles reaching past the image included; a colour that is not opaque is left to
// the painter.
TEST(PixelFill, CoversWhatThePainterFills)
{
    // The rectangles written into a fresh image and drawn by the painter into another.
    const auto bothWays = [](const std::vector<QRect>& rects) {
        QImage direct(100, 80, QImage::Format_ARGB32_Premultiplied);
        direct.fill(0xFF2F4F4F);
        QImage painted = direct.copy();
        EXPECT_TRUE(FillOpaqueRects(direct, rects, 0xFFFFD700));
        QPainter p(&painted);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(0xFFFFD700));
        p.drawRects(rects.data(), int(rects.size()));
        p.end();
        return std::pair{direct, painted};
    };
    std::mt19937 gen(17);
    std::vector<QRect> rects;
    for (int i = 0; i < 200; ++i)
        rects.emplace_back(int(gen() % 140) - 20, int(gen() % 120) - 20, int(gen() % 30) + 1,
                           int(gen() % 40) + 1);
    auto [direct, painted] = bothWays(rects);
    EXPECT_EQ(direct, painted);

    // A trace's one-pixel columns, apart, of every height a few rows a step leaves over.
    std::vector<QRect> columns;
    for (int h = 1; h <= 11; ++h) columns.emplace_back(3 * h, 70 - h * 5, 1, h);
    columns.emplace_back(40, 75, 1, 9);  // past the image's bottom
    const auto [alone, alonePainted] = bothWays(columns);
    EXPECT_EQ(alone, alonePainted);

    const QImage before = direct.copy();
    EXPECT_FALSE(FillOpaqueRects(direct, rects, 0x80FFD700));
    QImage mono(100, 80, QImage::Format_Mono);
    EXPECT_FALSE(FillOpaqueRects(mono, rects, 0xFFFFD700));
    EXPECT_EQ(direct, before);
}

// A grid line written into the pixels is the painter's line of width 1, ends in either
// order and past the image included; what the painter would clip, turn or blend, or a
// slanted line, is left to it.
TEST(PixelFill, GridLineIsThePaintersLine)
{
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {
        {0, 5, 99, 5},   {99, 6, 0, 6},    {10, 0, 10, 79}, {11, 79, 11, 0}, {-20, 7, 140, 7},
        {12, -9, 12, 90}, {30, 30, 30, 30}, {50, -5, 50, -1}, {0, 79, 99, 79}, {99, 0, 99, 79},
    };
    QImage direct(100, 80, QImage::Format_ARGB32_Premultiplied);
    direct.fill(0xFF2F4F4F);
    QImage painted = direct.copy();
    {
        QPainter d(&direct), p(&painted);
        p.setPen(QPen(QColor::fromRgba(0xFFA9A9A9), 1));
        for (const auto& l : lines) {
            EXPECT_TRUE(DrawOpaqueLine(d, direct, l.x1, l.y1, l.x2, l.y2, 0xFFA9A9A9, direct.rect()));
            p.drawLine(l.x1, l.y1, l.x2, l.y2);
        }
    }
    EXPECT_EQ(direct, painted);

    QPainter d(&direct);
    const QImage before = direct.copy();
    EXPECT_FALSE(DrawOpaqueLine(d, direct, 0, 0, 20, 10, 0xFFA9A9A9, direct.rect())) << "slanted";
    EXPECT_FALSE(DrawOpaqueLine(d, direct, 0, 3, 20, 3, 0x80A9A9A9, direct.rect())) << "not opaque";
    d.setClipRect(0, 0, 10, 10);
    EXPECT_FALSE(DrawOpaqueLine(d, direct, 0, 3, 20, 3, 0xFFA9A9A9, direct.rect())) << "clipped";
    d.setClipping(false);
    d.translate(1, 0);
    EXPECT_FALSE(DrawOpaqueLine(d, direct, 0, 3, 20, 3, 0xFFA9A9A9, direct.rect())) << "moved";
    QImage other = direct.copy();
    EXPECT_FALSE(DrawOpaqueLine(d, other, 0, 3, 20, 3, 0xFFA9A9A9, other.rect())) << "another image";
    EXPECT_EQ(direct, before);
}
