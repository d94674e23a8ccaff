/*
 * Checks the conversion between Unicode text and code page 1251 in both directions, including
 * characters the page lacks and text with a length limit.
 */
#include <gtest/gtest.h>

#include "platform/Cp1251.h"

namespace {

TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const QString text = cp1251::ToUnicode(all);
    // One byte gives one UTF-16 unit, even for 0x98, which the code page leaves unassigned.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1251::FromUnicode(text), all);
}

TEST(Cp1251, KnownCharactersBothWays)
{
    struct Case {
        const char16_t* text;
        const char* bytes;
    } const cases[] = {
        {u"АЯаяЁё", "\xC0\xDF\xE0\xFF\xA8\xB8"},
        {u"№€—«»", "\xB9\x88\x97\xAB\xBB"},
        {u"ЂЏђџ", "\x80\x8F\x90\x9F"},
        {u"ASCII 09", "ASCII 09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1251::FromUnicode(QString::fromUtf16(c.text)), QByteArray(c.bytes));
        EXPECT_EQ(cp1251::ToUnicode(QByteArray(c.bytes)), QString::fromUtf16(c.text));
    }
}

TEST(Cp1251, OtherCharactersBecomeOneQuestionMarkEach)
{
    // The emoji is a surrogate pair, two units in the string, yet it gives a single question mark.
    EXPECT_EQ(cp1251::FromUnicode(QString::fromUtf16(u"a✓b\U0001F600c中")), QByteArray("a?b?c?"));
}

TEST(Cp1251, BoundedTextStopsAtTheTerminatorOrTheLimit)
{
    // The limit of 6 spans the whole literal, so it is the zero that ends the text after two
    // letters.
    EXPECT_EQ(cp1251::ToUnicode("\xCF\xEF\0xyz", 6), QString::fromUtf16(u"Пп"));
    EXPECT_EQ(cp1251::ToUnicode("abcdef", 3), "abc");
    EXPECT_EQ(cp1251::ToUnicode(nullptr, 5), QString());
    EXPECT_EQ(cp1251::ToUnicode("abc", -1), QString());
}

} // namespace
