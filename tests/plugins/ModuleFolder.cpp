/*
 * Builds a temporary program folder with chosen test modules, opens the main window in it, and
 * lets tests look at what was loaded and called. The modules write their calls to a file named by
 * an environment variable, which CallLog sets and reads back. The window is created last, once the
 * copies are in place.
 */
#include "tests/plugins/ModuleFolder.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <stdexcept>

#include "platform/ComboBox.h"

CallLog::CallLog() : path_(QDir(dir_.path()).filePath("calls.log"))
{
    qputenv("W5_TEST_LOG", QFile::encodeName(path_));
}

CallLog::~CallLog() { qunsetenv("W5_TEST_LOG"); }

QStringList CallLog::Lines() const
{
    // No file means that no call was logged, so the list is empty.
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void CallLog::Clear() { QFile::remove(path_); }

ModuleWindow::ModuleWindow(std::initializer_list<const char*> modules,
                           std::initializer_list<const char*> demoAs,
                           const WindowFixture::Prepare& extra)
{
    auto prepare = [&](const QString& dir) {
        for (const char* m : modules)
            if (!QFile::copy(QStringLiteral(W5_TEST_MODULE_DIR) + m, dir + m))
                throw std::runtime_error(std::string("no test module ") + m);
        for (const char* name : demoAs)
            if (!QFile::copy(QStringLiteral(W5_DEMO_MODULE), dir + name))
                throw std::runtime_error("no DEMO.w5.dll");
        if (extra) extra(dir);
    };
    // The log is declared before the fixture, so the variable is set before the window searches
    // for modules and is unset only after the window is gone.
    fixture = std::make_unique<WindowFixture>(NoDemoData, true, prepare);
}

QStringList Items(const TComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

bool Choose(TComboBox* box, const QString& name)
{
    const int i = box->findText(name);
    if (i < 0) return false;
    box->SetItemIndex(i);
    return true;
}

bool IsMapped(const QString& path)
{
    // RTLD_NOLOAD returns a handle only for a library already loaded. That handle counts as a use,
    // so it must be closed or the library would stay mapped.
    void* h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return false;
    dlclose(h);
    return true;
}

void* Exported(const QString& path, const char* name)
{
    void* h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return nullptr;
    void* f = dlsym(h, name);
    dlclose(h);  // the host still holds it
    return f;
}
