#include <QApplication>
#include <gtest/gtest.h>

#include "platform/GlyphLine.h"

namespace {

bool SameLine(const TGlyphLine& a, const TGlyphLine& b)
{
    if (a.Ascent != b.Ascent || a.Descent != b.Descent || a.Width != b.Width ||
        a.Glyphs.size() != b.Glyphs.size())
        return false;
    for (size_t k = 0; k < a.Glyphs.size(); ++k)
        if (!a.Glyphs[k].SameDrawing(b.Glyphs[k]) || a.Glyphs[k].Ink != b.Glyphs[k].Ink) return false;
    return true;
}

} // namespace

// A line put together from its characters' glyphs must be the line shaping gives, glyph
// for glyph, in every font; the readouts' lines must be put together in the plain font,
// and lines that shaping draws otherwise than glyph by glyph must be left to it.
TEST(GlyphLine, BuiltLinesAreTheShapedLines)
{
    QFont italic(QStringLiteral("DejaVu Serif"), 13);
    italic.setItalic(true);
    struct Case {
        const char* text;
        bool served;  // in the plain font
    };
    const Case cases[] = {
        {"-154 мВ 8.44 мВ 125 мВ", true},
        {"[1] 2.3 МГц  434 нс  271 мВ  87.2 мВ  91.2 нс", true},
        {"Freq1=500 МГц Points1=1000Samp Umax2=", false},  // "Fr", "Po" kerned
        {"σ — текущее ∞ н-д ", true},
        {"", true},
        {"e\u0301 mark", false},      // the mark joins the letter
        {"a\tb", false},              // a tab's width depends on where it stands
        {"ш \u05D0\u05D1 1", false},  // right to left, reordered
        {"\U0001F600", false},        // two units of UTF-16
        {"a\u00ADb", false},          // a soft hyphen draws nothing
        {"VAVA To", false},           // kerned
        {"ffi fl", false},            // ligatures
        {"Цикл 26 мс ТРАЛ", false},   // kerned Cyrillic
    };
    for (const QFont& font : {QApplication::font(), italic}) {
        TLineGlyphs glyphs(font);
        for (const Case& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            TGlyphLine built;
            const bool served = glyphs.Build(text, built);
            const TGlyphLine shaped = glyphs.FromShaped(*ShapedLine(text, font));
            if (served) {
                EXPECT_TRUE(SameLine(built, shaped)) << c.text;
            }
            if (font == QApplication::font()) {
                EXPECT_EQ(served, c.served) << c.text;
            }
        }
    }
}
