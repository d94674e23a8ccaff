// The host side of the plug-in contract: the callback that modules of extended
// functionality receive, and what discovery finds in a folder.
//
// May include: plugins/, platform/ and Qt.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "plugins/w5plugin.h"

// hcGetState and hcSetFFT on the main window `frmOsc`; -1 for any other code, and while
// there is no main window.
W5_EXTERN_C int32_t W5_CALL HostCallback(int32_t code, void* arg);

struct TFoundModule {
    QString Name;
    QString Path;
};

// How long a module may take to answer, counted from the moment its probe is ready to
// load it; the probes' own start (a loaded or slow machine) is bounded apart.
inline constexpr int kProbeLimitMs = 2000;
inline constexpr int kProbeStartLimitMs = 10000;

// The helper that asks a module for its identity (w5-probe next to the program unless
// set here; tests set the one of their build).
void SetModuleProbe(const QString& program);

// The modules among `paths` that answered exInfo, each asked by the helper in a process
// of its own, all at once, each within kProbeLimitMs of its own; each answers into a copy
// of `buffer`. Files that
// do not load, lack Exec or report a Version of 1.0 or more are left out without a word;
// a module that crashed, did not answer in time or answered no record is left out and
// named in `problems` ("<file>: <what went wrong>").
std::vector<TFoundModule> AskModules(const QStringList& paths, const TModuleInfo& buffer,
                                     QStringList& problems);

// The modules in `folder` (with its trailing separator) whose file names match `mask`,
// in the listing's order, as AskModules finds them.
std::vector<TFoundModule> FindModules(const QString& folder, const QString& mask, TModuleInfo& buffer);
