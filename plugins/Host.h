// The host side of the plug-in contract: the callback that modules of extended
// functionality receive, and what discovery finds in a folder.
//
// May include: plugins/, platform/ and Qt.
#pragma once

#include <QString>
#include <vector>

#include "plugins/w5plugin.h"

// hcGetState and hcSetFFT on the main window `frmOsc`; -1 for any other code, and while
// there is no main window.
W5_EXTERN_C int32_t W5_CALL HostCallback(int32_t code, void* arg);

struct TFoundModule {
    QString Name;
    QString Path;
};

// The modules in `folder` (with its trailing separator) whose file names match `mask`,
// in the listing's order: each loaded, asked for exInfo into `buffer` (which is not
// cleared between the files) and unloaded again. Files that do not load, lack Exec or
// report a Version of 1.0 or more are left out without a word.
std::vector<TFoundModule> FindModules(const QString& folder, const QString& mask, TModuleInfo& buffer);
