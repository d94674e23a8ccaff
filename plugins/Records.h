// What the host makes of the records that cross the plug-in boundary: a module's
// identity at discovery, the state record it asks for, the spectrum mode it asks to set,
// and where its window goes. Pure functions over the records, so that arbitrary module
// replies can be fed through them directly.
//
// May include: plugins/w5plugin.h, acquisition/UnitParse.h, platform/ and Qt Core.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "plugins/w5plugin.h"

// The name to offer for a module's exInfo reply, or nothing when it is not offered
// (Version 1.0 or more, or no number). The name ends at its first NUL or after the 64
// bytes of the field, whichever comes first.
std::optional<QString> OfferedName(const TModuleInfo& info);

// The main window's state as hcGetState reports it, read from its controls.
struct THostState {
    int32_t State = -1;           // -1 no link, 0 stopped, 1 running
    int32_t ChannelCount = 0;
    int32_t MainChannel = -1;
    std::array<bool, 4> ChannelOn{};
    QString BandText;
    QString TimeText;
    QString InputText;
    int32_t Spec = 0;
    QString ScaleYText;
    bool Cont = false;
    QString ScaleXText;
    QString SXText;
    QString SSText;
    bool ARU = false;
    bool AuScale = false;
    bool ACH = false;
    int32_t Math = 0;
};

// Fills every field of `record` but the reserved ones from `state`: the texts as fresh
// libw5rt strings in code page 1251 (what a field held before is released), the numbers
// parsed from them.
void FillRecord(TMDEMO& record, const THostState& state);

// The spectrum mode that hcSetFFT asks for: below 0 is 0, above 0 is 2.
int32_t RequestedFFTMode(int32_t value);

// Where a module's window goes beside the main window: its left edge plus its client
// width plus 8, at its top (0 above the screen when `clampTop`), its client height plus 5.
// Width is left 0.
TModuleBounds DockBounds(int left, int top, int clientWidth, int clientHeight, bool clampTop);
