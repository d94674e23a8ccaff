// The real main window, built offscreen in a temporary program folder.
//
//   WindowFixture w;                 // empty program folder, no recorded frames
//   WindowFixture w(WithDemoData);   // the build's recorded frames under data/
//   w.Show();                        // FormCreate has run; Show runs FormShow
//   w->btConnClick(w->btConn);       // the window through ->
//   WindowFixture w(NoDemoData, true, [](const QString& dir) { /* files before FormCreate */ });
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/MainWindow.h"

enum DemoDataChoice { NoDemoData, WithDemoData };

class WindowFixture {
public:
    using Prepare = std::function<void(const QString& dir)>;
    explicit WindowFixture(DemoDataChoice data = NoDemoData, bool show = true,
                           const Prepare& prepare = {});
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    void Show();
    TfrmOsc* operator->() const { return form_.get(); }
    TfrmOsc& Form() const { return *form_; }
    QString Dir() const;                 // the program folder, with a trailing separator
    QString File(const QString& name) const { return Dir() + name; }
    // Destroys the window (FormDestroy writes OSC.ini) and keeps the folder.
    void Destroy();

private:
    QTemporaryDir dir_;
    std::unique_ptr<TfrmOsc> form_;
};

// Runs the event loop until `condition` holds or `ms` pass; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int ms = 3000);
