// The parameter text that the demonstration module shows for a state record.
//
// May include: plugins/w5plugin.h and Qt Core only.
#pragma once

#include <QString>

#include "plugins/w5plugin.h"

// A text field of the record (code page 1251) as Unicode; NULL is the empty text.
QString RecordText(TW5Str text);

// The header line alone, for a module that has no host to ask.
QString HeaderText();
// The header line and one line per parameter of `record`.
QString StateText(const TMDEMO& record);
