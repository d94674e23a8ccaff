// A program folder with test modules in it, and what the modules were told.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

#include "tests/common/WindowFixture.h"

class TComboBox;

// Every call of the test modules' Exec, "<tag> <code>", in order. Owns W5_TEST_LOG.
class CallLog {
public:
    CallLog();
    ~CallLog();
    QStringList Lines() const;
    void Clear();

private:
    QTemporaryDir dir_;
    QString path_;
};

// The main window, created in a folder that holds the named files of the test modules
// (and DEMO.w5.dll under the names given with `demoAs`).
struct ModuleWindow {
    explicit ModuleWindow(std::initializer_list<const char*> modules,
                          std::initializer_list<const char*> demoAs = {},
                          const WindowFixture::Prepare& extra = {});
    TfrmOsc* operator->() const { return &fixture->Form(); }
    QString Path(const char* file) const { return fixture->File(file); }
    CallLog log;
    std::unique_ptr<WindowFixture> fixture;
};

QStringList Items(const TComboBox* box);
// Selects the item with text `name`; false when it is not offered.
bool Choose(TComboBox* box, const QString& name);
// Whether the library at `path` is mapped in this process (without loading it).
bool IsMapped(const QString& path);
// A function exported by the mapped library at `path`, or null.
void* Exported(const QString& path, const char* name);
