// The host's reading of module replies and its filling of the state record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "plugins/Records.h"

namespace {

// Every byte starts as 0x55, so whatever follows the name's NUL is garbage and a reader that ran
// past the terminator would show it. The copy has no bound check: the name and its NUL must fit in
// Name.
TModuleInfo Info(const char* name, float version)
{
    TModuleInfo info;
    std::memset(&info, 0x55, sizeof info);
    std::memcpy(info.Name, name, std::strlen(name) + 1);
    info.Version = version;
    return info;
}

TEST(ModuleIdentity, OfferedOnlyBelowVersionOne)
{
    // NaN pins the direction of the comparison: NaN < 1 is false, so the module is refused,
    // whereas a check written as !(version >= 1) would offer it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float Version; bool Offered; } cases[] = {
        {0.1f, true}, {0.99f, true}, {-3.0f, true}, {1.0f, false}, {1.5f, false}, {nan, false},
        {std::numeric_limits<float>::infinity(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(OfferedName(Info("M", c.Version)).has_value(), c.Offered) << c.Version;
}

TEST(ModuleIdentity, NameIsCodePage1251AndBoundedByTheField)
{
    // Four bytes become four Cyrillic letters; the same bytes are not valid UTF-8, so decoding
    // with the wrong code page would fail here.
    EXPECT_EQ(*OfferedName(Info("\xc8\xed\xf4\xee", 0.1f)), QStringLiteral("Инфо"));

    // 63 characters and the NUL fill the 64-byte field exactly.
    const QString longest(63, QLatin1Char('x'));
    EXPECT_EQ(*OfferedName(Info(longest.toLatin1().constData(), 0.1f)), longest);

    // With no NUL in the field, reading must stop at its end and yield all 64 characters.
    TModuleInfo unterminated;
    std::memset(unterminated.Name, 'y', sizeof unterminated.Name);
    unterminated.Version = 0.1f;
    EXPECT_EQ(*OfferedName(unterminated), QString(64, QLatin1Char('y')));
}

// The baseline in time units, which other tests copy and adjust. The texts join a number and its
// unit, and FillRecord derives the numeric fields from them: "20 мс" gives 0.02.
THostState TimeState()
{
    THostState s;
    s.State = 1;
    s.ChannelCount = 2;
    s.MainChannel = 0;
    s.ChannelOn = {true, false, true, false};
    s.BandText = "FULL";
    s.TimeText = "20 мс";
    s.InputText = "1 В";
    s.Spec = 0;
    s.ScaleYText = "200 мВ";
    s.Cont = true;
    s.ScaleXText = "2 мс";
    s.SXText = "20 мкс";
    s.SSText = "20 мс";
    s.ARU = true;
    s.ACH = true;
    s.Math = 3;
    return s;
}

// A filled record holds a counted reference in each text field, and its going out of scope drops
// none of them. A text field added to the record must be added to this list too.
void ReleaseTexts(TMDEMO& r)
{
    for (TW5Str* f : {&r.BandText, &r.InputText, &r.TimeText, &r.ScaleYText, &r.ScaleXText,
                      &r.SXText, &r.SSText})
        w5rt_StrRelease(f);
}

TEST(StateRecord, FillsEveryFieldAndLeavesTheReservedOnes)
{
    TMDEMO r;
    // The pattern marks every byte, so that bytes FillRecord never wrote can be recognised
    // afterwards.
    std::memset(&r, 0xAB, sizeof r);
    // FillRecord treats these fields as holding former texts to be replaced, so they start as null
    // and not as a pattern address.
    r.BandText = r.InputText = r.TimeText = r.ScaleYText = r.ScaleXText = r.SXText = r.SSText = nullptr;
    FillRecord(r, TimeState());

    EXPECT_EQ(r.State, 1);
    EXPECT_EQ(r.ChannelCount, 2);
    EXPECT_EQ(r.MainChannel, 0);
    EXPECT_EQ(std::memcmp(r.ChannelOn, "\1\0\1\0", 4), 0);
    EXPECT_STREQ(r.BandText, "FULL");
    // "FULL" carries no number; -1 stands for a band without a limit.
    EXPECT_EQ(r.Band, -1.0);
    EXPECT_STREQ(r.TimeText, "20 \xec\xf1");  // cp1251
    EXPECT_DOUBLE_EQ(r.Time, 0.02);
    EXPECT_DOUBLE_EQ(r.Input, 1);
    EXPECT_DOUBLE_EQ(r.ScaleY, 0.2);
    EXPECT_DOUBLE_EQ(r.ScaleX, 2e-3);
    EXPECT_DOUBLE_EQ(r.SX, 20e-6);
    EXPECT_DOUBLE_EQ(r.SS, 0.02);
    EXPECT_EQ(r.Cont, 1);
    EXPECT_EQ(r.ARU, 1);
    EXPECT_EQ(r.AuScale, 0);
    EXPECT_EQ(r.ACH, 1);
    EXPECT_EQ(r.Math, 3);

    // Tells whether a span still holds the 0xAB pattern. It depends on the memset above and on the
    // record not being cleared before filling.
    const auto untouched = [&r](size_t offset, size_t size) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&r) + offset;
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != 0xAB) return false;
        return true;
    };
    EXPECT_TRUE(untouched(offsetof(TMDEMO, Reserved0), 4));
    EXPECT_TRUE(untouched(offsetof(TMDEMO, Reserved1), 12));
    EXPECT_TRUE(untouched(offsetof(TMDEMO, Reserved2), 8));
    EXPECT_TRUE(untouched(offsetof(TMDEMO, Reserved3), 8));
    EXPECT_TRUE(untouched(offsetof(TMDEMO, Reserved4), 4));
    ReleaseTexts(r);
}

TEST(StateRecord, SpectrumUnitsAndABandLimit)
{
    THostState s = TimeState();
    s.Spec = 2;
    // There is no space before the unit here, and the number must still be split off: 200 * 1e6 =
    // 2e8.
    s.BandText = "200МГц";
    s.ScaleYText = "100 дБм";
    s.ScaleXText = "5 кГц";
    s.SXText = "1 Гц";
    s.SSText = "1 МГц";
    TMDEMO r{};
    FillRecord(r, s);
    EXPECT_DOUBLE_EQ(r.Band, 2e8);
    // A level in dBm is taken as it stands, while millivolts in the baseline are scaled to volts.
    EXPECT_DOUBLE_EQ(r.ScaleY, 100);
    EXPECT_DOUBLE_EQ(r.ScaleX, 5e3);
    EXPECT_DOUBLE_EQ(r.SX, 1);
    EXPECT_DOUBLE_EQ(r.SS, 1e6);
    ReleaseTexts(r);
}

TEST(StateRecord, RefillReleasesTheFormerTexts)
{
    TMDEMO r{};
    FillRecord(r, TimeState());
    TW5Str kept = nullptr;
    // The second reference keeps the old string alive through the refill, so its address cannot be
    // reused and the comparison of pointers below means something. The count falls from 2 to 1
    // when the record lets go.
    w5rt_StrAssign(&kept, r.TimeText);
    ASSERT_EQ(w5rt_StrRefCount(kept), 2);
    FillRecord(r, TimeState());
    EXPECT_NE(r.TimeText, kept);
    EXPECT_EQ(w5rt_StrRefCount(kept), 1);
    w5rt_StrRelease(&kept);
    ReleaseTexts(r);
}

TEST(StateRecord, EmptyTextsAreNull)
{
    TMDEMO r{};
    // A default state has empty texts and State -1; an empty text is stored as a null pointer, not
    // as a string of length zero.
    FillRecord(r, THostState{});
    EXPECT_EQ(r.BandText, nullptr);
    EXPECT_EQ(r.TimeText, nullptr);
    EXPECT_EQ(r.State, -1);
}

TEST(SetFFT, NegativeIsOffAndPositiveIsTheComputersSpectrum)
{
    // The request is not passed through: 1 becomes 2, as does any larger value tried, and the two
    // extremes guard against arithmetic that would overflow.
    const int32_t cases[][2] = {{-5, 0}, {0, 0}, {1, 2}, {7, 2}, {INT32_MIN, 0}, {INT32_MAX, 2}};
    for (const auto& c : cases) EXPECT_EQ(RequestedFFTMode(c[0]), c[1]) << c[0];
}

TEST(DockBounds, RightOfTheWindowWithTheTopClampedOnRequest)
{
    // Left is 100 + 889 + 8 = 997 and Height is 597 + 5 = 602. Width stays 0; the test module
    // supplies its own when asked for its bounds.
    const TModuleBounds clamped = DockBounds(100, -20, 889, 597, true);
    EXPECT_EQ(clamped.Left, 100 + 889 + 8);
    EXPECT_EQ(clamped.Top, 0);
    EXPECT_EQ(clamped.Height, 602);
    EXPECT_EQ(clamped.Width, 0);
    EXPECT_EQ(DockBounds(100, -20, 889, 597, false).Top, -20);
    // Clamping touches only a negative top, so 30 stays 30 even when it is requested.
    EXPECT_EQ(DockBounds(100, 30, 889, 597, true).Top, 30);
}

} // namespace
