/*
 * Translates between plug-in records and host values without touching a widget or a loaded module.
 * An identity reply comes in, is filtered by version and decoded; a state record goes out, its
 * texts encoded and then parsed into the numbers beside them. The spectrum mode in that state
 * decides which unit the scales are read in.
 */
#include "plugins/Records.h"

#include <QByteArray>

#include "platform/Cp1251.h"
#include "acquisition/UnitParse.h"

std::optional<QString> OfferedName(const TModuleInfo& info)
{
    if (!(info.Version < 1.0f)) return std::nullopt;  // NaN included
    return cp1251::ToUnicode(info.Name, static_cast<int>(sizeof info.Name));
}

namespace {

void SetText(TW5Str& field, const QString& text)
{
    // The length travels with the bytes; an empty text has length 0 and leaves the field NULL.
    const QByteArray bytes = cp1251::FromUnicode(text);
    w5rt_StrSet(&field, bytes.constData(), static_cast<int32_t>(bytes.size()));
}

// Seconds while the time signal is shown, hertz for a spectrum.
double HorizontalValue(const QString& text, int32_t spectrumMode)
{
    return spectrumMode == 0 ? ParseTime(text) : ParseFreq(text);
}

} // namespace

void FillRecord(TMDEMO& r, const THostState& s)
{
    r.State = s.State;
    r.ChannelCount = s.ChannelCount;
    r.MainChannel = s.MainChannel;
    for (size_t i = 0; i < s.ChannelOn.size(); ++i) r.ChannelOn[i] = s.ChannelOn[i] ? 1 : 0;
    SetText(r.BandText, s.BandText);
    // FULL holds no number, so it is caught before parsing and reported as -1.0.
    r.Band = s.BandText == QStringLiteral("FULL") ? -1.0 : ParseFreq(s.BandText);
    SetText(r.TimeText, s.TimeText);
    r.Time = ParseTime(s.TimeText);
    SetText(r.InputText, s.InputText);
    r.Input = ParseVolt(s.InputText);
    r.Spec = s.Spec;
    SetText(r.ScaleYText, s.ScaleYText);
    r.ScaleY = s.Spec == 0 ? ParseVolt(s.ScaleYText) : ParseDbm(s.ScaleYText);
    r.Cont = s.Cont ? 1 : 0;
    SetText(r.ScaleXText, s.ScaleXText);
    r.ScaleX = HorizontalValue(s.ScaleXText, s.Spec);
    SetText(r.SXText, s.SXText);
    r.SX = HorizontalValue(s.SXText, s.Spec);
    SetText(r.SSText, s.SSText);
    r.SS = HorizontalValue(s.SSText, s.Spec);
    r.ARU = s.ARU ? 1 : 0;
    r.AuScale = s.AuScale ? 1 : 0;
    r.ACH = s.ACH ? 1 : 0;
    r.Math = s.Math;
}

int32_t RequestedFFTMode(int32_t value) { return value < 0 ? 0 : value > 0 ? 2 : 0; }

TModuleBounds DockBounds(int left, int top, int clientWidth, int clientHeight, bool clampTop)
{
    TModuleBounds b{};
    // With left 100 and client width 800 the module starts at 908; a top of -20 becomes 0 only
    // when clamping.
    b.Left = left + clientWidth + 8;
    b.Top = clampTop && top < 0 ? 0 : top;
    b.Height = clientHeight + 5;
    return b;
}
