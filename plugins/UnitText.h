// The unit texts of the main window's fields read back as numbers, for the state record
// that modules ask for: "20 мс" -> 0.02, "400МГц" -> 4e8.
//
// A text is a number and a unit, normally split by one blank. A text without a blank
// (the band selector's "400МГц") splits where the number ends. A number part that is no
// number reads as 0, so a record is always filled.
//
// May include: Qt Core and platform/ only.
#pragma once

#include <QString>

namespace units {

double ParseTime(const QString& text);  // " пс" " нс" " мкс" " мс" " с"; other units x1
double ParseFreq(const QString& text);  // " Гц" " кГц" " МГц"; other units x1e9
double ParseVolt(const QString& text);  // " кВ" " В" " мВ" " мкВ" " нВ"; other units x1e-12
double ParseDbm(const QString& text);   // " дБм" gives the number; other units -1e12

} // namespace units
