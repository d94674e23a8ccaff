// The four commands of w5-cli on the records read from a file: each writes its result
// and returns the exit status (0 success, 1 a record or output that cannot be used).
//
// May include: the standard library, Qt Core, wavelib/, dsp/, acquisition/ (its parts
// apart from the window), tools/w5-cli/.
#pragma once

#include <vector>

#include "tools/w5-cli/Arguments.h"
#include "tools/w5-cli/Records.h"

using TChosen = std::vector<const TChannel*>;

int RunInfo(const TArguments& args, TRecords& records, const TChosen& channels);
int RunMeasure(const TArguments& args, TRecords& records, const TChosen& channels);
int RunSpectrum(const TArguments& args, TRecords& records, const TChosen& channels);
int RunExport(const TArguments& args, TRecords& records, const TChosen& channels);

// Writes UTF-8 text to standard output.
void Print(const QString& text);
// True when the chosen records share their x axis; otherwise false, with a message.
bool SameAxis(const TChosen& channels);
