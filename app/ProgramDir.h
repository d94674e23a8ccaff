// The program folder and the data folder of the recorded frames.
// Both end with a separator. Set before any form exists: by main() from the program's
// own path, by tests to a temporary folder.
#pragma once

#include <QString>

extern QString ExeDir;
extern QString DataDir;

// ExeDir = folder (with a trailing separator added when missing), DataDir = ExeDir + "data/".
void SetProgramDir(const QString& folder);
