// The one-pass text signal writer against the INI writer key by key.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "files/TextSignal.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "tests/files/Jobs.h"
#include "wavelib/Engine.h"

namespace {

// sig.Data points into this object's own samples, so the record must outlive its uses, and a copy
// would still point at the source's vector.
struct TRecord {
    std::vector<float> samples;
    TSignal sig;
    TRecord(int n, float rate, float step)
    {
        // The small drift keeps samples from repeating with the 17-step pattern: k = 0 gives -2.5,
        // k = 17 about -2.4983.
        for (int k = 0; k < n; ++k) samples.push_back(float(k % 17) * 0.37f - 2.5f + k * 1e-4f);
        // Taken after the loop, since push_back may move the buffer.
        sig.Data = samples.data();
        sig.Count = n;
        sig.SampleRate = rate;
        sig.XStep = step;
        sig.EdIzm = QStringLiteral("В");
    }
};

// Key of sample k: at rate 1000, k = 2 gives 0.002; with rate 0 and step 500 it gives 1000. An
// infinite rate, or rate and step both 0, gives key 0 for every sample, so the entries collapse
// into one.
double KeyOf(const TSignal& s, int k) { return s.SampleRate != 0 ? k / double(s.SampleRate) : k * double(s.XStep); }

// Batched: the INI writer's own tests hold it to the bytes of single writes.
void WriteKeyByKey(const QString& path, const QString& section, const TSignal& s)
{
    TIniFile ini(path);
    ini.BeginBatch();
    for (int k = 0; k < s.Count; ++k) ini.WriteFloat(section, FloatToStr(KeyOf(s, k)), s.Data[k]);
    ini.EndBatch();
}

// Replaces the file's contents. A failed ASSERT leaves this function alone; the calling test runs
// on.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One xorshift step, updating the state in place. The state must not be 0, which maps to itself; a
// fixed seed repeats the same values in every run.
uint64_t Next(uint64_t& state)
{
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
}

// Where the 15-digit rounding and the choice of form can go wrong: exact ties at the
// 16th digit, both neighbours of powers of ten (the fixed form runs from 1e-5 to below
// 1e15), the largest and the subnormal doubles, negative zero, and bit patterns of every
// exponent.
std::vector<double> BoundaryValues()
{
    constexpr double kMax = std::numeric_limits<double>::max(), kMin = std::numeric_limits<double>::min();
    // 999999999999999.5 has 16 digits, and rounding to 15 carries it to 1e15, just past the fixed
    // form; its neighbours .4 and .6 lie on either side of that tie.
    std::vector<double> v = {-0.0, 999999999999999.4, 999999999999999.5, 999999999999999.6, 99999999999999.95,
                             9.999999999999995e-6, 9.999999999999994e-6, 9.9999999999999995e-14, kMax,
                             1.7976931348623e308, 9.99999999999999e307, kMin, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    for (int e = -30; e <= 30; ++e) {
        const double ten = std::pow(10.0, e);
        for (double x : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300)}) v.push_back(x);
    }
    // One step towards zero gives the second largest double and the largest subnormal.
    for (double x : {kMax, kMin}) v.push_back(std::nextafter(x, 0.0));
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        // odd × 2^-j with 16 digits: the last is a 5, a tie at the 15th
        const int j = int(Next(state) % 23);
        uint64_t five = 1;
        for (int k = 0; k < j; ++k) five *= 5;
        // odd / 2^j has the digits of odd * 5^j, so lo and hi keep that product at 16 digits, and
        // 2^53 keeps odd exact as a double. For j = 1, odd = 200000000000001 gives
        // 1000000000000005, the digits of 100000000000000.5.
        const uint64_t lo = (1000000000000000ull + five - 1) / five, hi = std::min(9999999999999999ull / five, 1ull << 53);
        const uint64_t odd = (lo + Next(state) % (hi - lo)) | 1;
        // For j = 0 the product is odd itself and need not end in 5, so the last digit is checked.
        // ldexp only shifts the exponent, which keeps the tie exact.
        if (odd * five % 10 == 5 && odd * five >= 1000000000000000ull) v.push_back(std::ldexp(double(odd), -j));
        v.push_back(std::bit_cast<double>(Next(state)));
        // The mask clears the exponent bits and keeps the sign and the fraction.
        v.push_back(std::bit_cast<double>(Next(state) & 0x800FFFFFFFFFFFFFull));  // subnormal
        v.push_back(std::bit_cast<float>(uint32_t(Next(state))));
    }
    return v;
}

// The destructor goes back to the system's separator, not to the one set before, so these scopes
// do not nest.
struct SeparatorScope {
    explicit SeparatorScope(QChar c) { formats::SetDecimalSeparator(c); }
    ~SeparatorScope() { formats::ResetToSystem(); }
};

} // namespace

// Both writers get the same starting file and the same record, and the results must agree byte for
// byte, line ends included.
TEST(TextSignal, WritesTheFileTheIniWriterWouldWrite)
{
    const QString section = QStringLiteral("CH0 = развертка:20 мс, шкала:В");
    const struct {
        const char* name;
        QByteArray existing;  // empty: no file
        float rate, step;
        int count;
    } cases[] = {
        {"new file", {}, 1000, 0, 120},
        {"other sections, LF, no last line end", "[A]\nx=1\n\n[B]\ny=2", 1000, 0, 120},
        {"other sections ending in a blank line", "[A]\r\nx=1\r\n\r\n", 48000, 0, 101},
        {"the section is there already", "[A]\r\nx=1\r\n[ch0 = развертка:20 мс, шкала:в]\r\n0=5\r\nq=1\r\n"
                                          "0,002=7\r\n0.002=7\r\n; note\r\n\r\n[Z]\r\nz=0\r\n", 1000, 0, 110},
        {"the section last, without a line end", "[CH0 = развертка:20 мс, шкала:В]\n0.001=1", 1000, 0, 30},
        {"spectrum", "[A]\nx=1\n", 0, 500, 120},
        {"spectrum without a step: one key", {}, 0, 0, 50},
        {"a rate that is no number", {}, std::numeric_limits<float>::infinity(), 0, 30},
        {"one sample", {}, 1000, 0, 1},
    };
    QTemporaryDir dir;
    // a separator outside ASCII (the Arabic one) takes the INI writer's code page
    for (QChar separator : {QChar('.'), QChar(','), QChar(0x066B)}) {
        SeparatorScope scope(separator);
        for (const auto& c : cases) {
            // The cast keeps the low byte, so the Arabic separator shows as k in the trace; this
            // affects the label alone.
            SCOPED_TRACE(std::string(c.name) + " " + char(separator.unicode()));
            const QString ours = dir.filePath("ours.txt"), theirs = dir.filePath("theirs.txt");
            // The cases share one folder, so a case without existing contents needs the previous
            // case's files gone.
            QFile::remove(ours);
            QFile::remove(theirs);
            if (!c.existing.isEmpty()) {
                Put(ours, c.existing);
                Put(theirs, c.existing);
            }
            TRecord r(c.count, c.rate, c.step);
            int last = 0;
            WriteTextSignal(ours, section, r.sig, [&](int j) { last = j; });
            WriteKeyByKey(theirs, section, r.sig);
            EXPECT_EQ(Bytes(ours), Bytes(theirs));
            // Progress counts whole hundreds of samples: 120 samples end at 1, and 50 leave last
            // at 0.
            EXPECT_EQ(last, c.count / 100);
        }
    }
}

// A long record's entries are made in runs on several cores and written in order: every
// entry once, as FloatToStr writes its numbers, after the first one that the INI writer
// puts in place, and the progress step by step to the last.
TEST(TextSignal, ALongRecordIsWrittenWholeAndInOrder)
{
    SeparatorScope scope('.');
    QTemporaryDir dir;
    const QString section = QStringLiteral("CH1 = развертка:2 мс, шкала:В");
    const QString ours = dir.filePath("ours.txt"), theirs = dir.filePath("theirs.txt");
    Put(ours, "[A]\nx=1\n");
    Put(theirs, "[A]\nx=1\n");
    // 49159 samples: the 7 beyond three times 16384 make the length uneven.
    TRecord r(3 * 16384 + 7, 50000, 0);
    int last = 0, calls = 0;
    // Comparing with ++calls demands 1, 2, 3 and so on, so a skipped, repeated or reordered step
    // fails.
    WriteTextSignal(ours, section, r.sig, [&](int j) { EXPECT_EQ(j, ++calls); last = j; });
    // The copy shares the sample data; with Count 1 the INI writer places the section and its
    // first entry, and the loop below appends the rest as plain lines.
    TSignal first = r.sig;
    first.Count = 1;
    WriteKeyByKey(theirs, section, first);
    QByteArray want = Bytes(theirs);
    // The line end is taken from what the INI writer has just produced, so the expected text
    // follows its choice.
    const QByteArray eol = want.endsWith("\r\n") ? "\r\n" : "\n";
    for (int k = 1; k < r.sig.Count; ++k)
        want += (FloatToStr(KeyOf(r.sig, k)) + '=' + FloatToStr(r.sig.Data[k])).toLatin1() + eol;
    // Compared as a bool so that a mismatch does not print both long files.
    EXPECT_TRUE(Bytes(ours) == want);
    EXPECT_EQ(last, r.sig.Count / 100);
}

TEST(TextSignal, SectionNamesOfTimeAndSpectrumRecords)
{
    TRecord time(1000, 1000, 0);
    EXPECT_EQ(TextSectionName(0, time.sig, "20 мс"), QStringLiteral("CH0 = развертка:20 мс, шкала:В"));
    // Rate 0 makes this a spectrum: its name gives a band, and the sweep text passed in does not
    // appear.
    TRecord spectrum(1000, 0, 500);
    spectrum.sig.EdIzm = QStringLiteral("дБм");
    EXPECT_EQ(TextSectionName(1, spectrum.sig, "20 мс"), QStringLiteral("CH1 = полоса:500 кГц, шкала:дБм"));
}

TEST(TextSignal, AFolderThatCannotBeWrittenLeavesNoFile)
{
    TRecord r(300, 1000, 0);
    const QString path = QStringLiteral("/nonexistent-folder/a_ch0.txt");
    // A null progress callback is accepted; the test looks for the file and not at the result.
    WriteTextSignal(path, "CH0", r.sig, nullptr);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TextSignal, TheFastNumberTextIsTheGeneralFloatText)
{
    std::vector<double> values = {1, -1, 0.5, 1e15, 1e14, 999999999999999.5, 1e-5, 1.5e-6, 1e-6, 123456.789,
                                  0.1f, 1.0 / 3, 2.0 / 3, 1234567890123.125, 0.000012345678901234567,
                                  1e300, -4.9e-324, 1e20, 99999999999999.95, 0.30000000000000004};
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        // Exponents run from -22 to 21, which covers both sides of the fixed form's limits.
        const int exp10 = int(state % 44) - 22;
        // The top 53 bits give a magnitude from 0 to below 1, and the lowest bit gives the sign.
        const double mantissa = double(state >> 11) / double(1ull << 53) * ((state & 1) ? 1 : -1);
        values.push_back(mantissa * std::pow(10.0, exp10));
        values.push_back(float(mantissa * 8));                    // samples
        values.push_back(double(int64_t(state % 2000000)) / 1e3);  // keys of a time record
        values.push_back(double(int64_t(state % 100000000)) + 0.125 * double(state % 8));  // ties
    }
    // Both signs are tested, which also turns the negative zero and the negative infinity into
    // positive ones.
    for (double x : BoundaryValues()) values.insert(values.end(), {x, -x});
    // AppendGeneralText takes the separator as a char, so the Arabic one has no place here.
    for (QChar separator : {QChar('.'), QChar(',')}) {
        SeparatorScope scope(separator);
        for (double x : values) {
            QByteArray fast;
            AppendGeneralText(fast, x, char(separator.unicode()));
            // ASSERT stops at the first mismatch, since one fault could otherwise report many
            // thousands of values.
            ASSERT_EQ(fast, FloatToStr(x).toLatin1()) << x;
        }
    }
}
