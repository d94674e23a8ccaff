// The file buttons pressed with a scripted dialog answer, waiting for the worker.
#pragma once

#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

#include "tests/common/FakeDialogs.h"
#include "tests/controls/Started.h"

inline bool Save(WindowFixture& w, const QString& path)
{
    FakeDialogs::Instance().AnswerFileNames({path});
    w->btSaveSigClick(w->btSaveSig);
    return WaitFor([&] { return !w->SaveBusy; }, 10000);
}

inline bool Open(WindowFixture& w, const QString& path)
{
    FakeDialogs::Instance().AnswerFileNames({path});
    w->btOpenSigClick(w->btOpenSig);
    return WaitFor([&] { return !w->LoadBusy; }, 10000);
}

inline std::vector<float> Samples(const TSignal* sig)
{
    return sig ? std::vector<float>(sig->Data, sig->Data + sig->Count) : std::vector<float>();
}

inline QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// After every job: the bar hidden, the group's caption back, the window idle.
inline void ExpectIdle(WindowFixture& w)
{
    EXPECT_TRUE(w->pbSL->isHidden());
    EXPECT_EQ(w->GroupBox1->title(), QStringLiteral("Файл"));
    EXPECT_TRUE(w->btConn->isEnabled());
    EXPECT_TRUE(w->btSaveSig->isEnabled());
    EXPECT_TRUE(w->btOpenSig->isEnabled());
}
