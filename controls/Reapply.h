// Re-applying the vertical scale that the display mode shows: the spectrum span while
// its button is shown, the input range otherwise. Defined in Vertical.cpp.
#pragma once

class TfrmOsc;

void ReapplyVerticalScale(TfrmOsc& form);
