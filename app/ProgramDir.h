// The program folder, the data folder of the recorded frames, and the folder of the
// files the user's work changes ("OSC.ini", "AFC.ini"). All end with a separator. Set
// before any form exists: by main() from the program's own path, by tests to a
// temporary folder.
#pragma once

#include <QString>

extern QString ExeDir;
extern QString DataDir;
extern QString ConfigDir;

// ExeDir = folder (with a trailing separator added when missing), DataDir = ExeDir + "data/".
// ConfigDir = ExeDir when the program may write there (a developer build, a copy in the
// user's own folders); otherwise, as for an installed program, `userConfig` (the user's
// configuration folder, made when missing), where "AFC.ini" starts as a copy of the
// sample beside the program.
void SetProgramDir(const QString& folder, const QString& userConfig = QString());
