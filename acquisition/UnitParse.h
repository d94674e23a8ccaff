// The unit texts of the window's fields ("20 мс", "1 В", "100 дБм") read back as numbers.
//
// Each reads the number before the first space ("." or "," as decimal separator, an
// empty number is 0) and scales it by the unit that follows, space included. A text
// without a space whose start is a number ("400МГц") is read as that number and the
// rest as its unit. A text that starts with no number gives 0 (ParseDbm: -1e12, its
// value for "no level").
//
// May include: platform/ and Qt Core.
#pragma once

#include <QString>

double ParseTime(const QString& text);  // seconds
double ParseFreq(const QString& text);  // hertz
double ParseVolt(const QString& text);  // volts
double ParseDbm(const QString& text);   // the dBm number
