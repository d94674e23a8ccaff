// The arithmetic of the step buttons: ladders, unit texts and the run timer's pace.
// Pure functions, so that tests call them directly.
//
// May include: Qt Core and platform/ only.
#pragma once

#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>
#include <optional>

inline constexpr double kTimeMin = 2e-6;   // 2 мкс
inline constexpr double kTimeMax = 0.02;   // 20 мс
inline constexpr double kRangeMin = 0.2;   // 200 мВ
inline constexpr double kRangeMax = 4.0;   // 4 В

// Step g (1, 2, 3 ...) of the timebase ladder: 10^((g-1) div 3) x {1,2,5} x 1e-8 s.
double TimebaseStep(int g);
// Step g of the input-range ladder: 10^((g-1) div 4) x {1,2,4,8} x 1e-8 V.
double RangeStep(int g);
// The step of `value` on a ladder: the first step within 1e-9 of it, else the step
// before the first one that exceeds it.
int FindStep(const std::function<double(int)>& ladder, double value);

// A text "number unit" split at its first blank: the unit includes the blank.
struct TNumberUnit {
    QString Number;
    QString Unit;
};
TNumberUnit SplitNumberUnit(const QString& text);

// Sweep text to seconds: " нс" 1e-9, " мкс" 1e-6, " мс" 1e-3, anything else 1.
// The number reads "." or "," as decimal separator (TextToFloat, default 0).
double SweepSeconds(const QString& text);
// Input-range text to volts: " нВ" 1e-9, " мкВ" 1e-6, " мВ" 1e-3, " кВ" 1e3, else 1.
double RangeVolts(const QString& text);

// The run timer's interval in ms for a sweep time T: trunc(1000 T + 100 T + 1) x 25,
// x 10 more in single-shot mode.
int RunTimerInterval(double seconds, bool continuous);

// The step of a step button: left -1 (down), right +1 (up), any other button 0.
int StepDirection(Qt::MouseButton button);
// value within [low, high], allowing for the last binary digit of a ladder's product.
bool WithinLimits(double value, double low, double high);
// value clamped into [low, high]; a value that is no number becomes low.
double ClampInto(double value, double low, double high);

// A step button's move on a ladder: `value` clamped into [low, high] and snapped onto the
// ladder, moved by the button; nothing when the step would leave the limits.
std::optional<double> StepOnLadder(const std::function<double(int)>& ladder, double value,
                                   double low, double high, Qt::MouseButton button);

// The x value of a marker readout ("... на 3.25 мс"): the number after the first "на ",
// scaled by its unit. Time units: " нс", " мкс", " мс", else 1; spectrum units: " Гц",
// " кГц", " МГц", else 1e9. A readout without "на " gives 0.
double ReadoutX(const QString& readout, bool spectrum);

// A value typed into a field: "20мс", " 20  мс " and "20 мс" alike become "20 мс"; a
// number alone stays alone (read in seconds or volts, as a settings text would be).
// None for a text that is no positive finite number.
std::optional<QString> TypedValueText(const QString& typed);
