// Save and load through the file buttons, the workers and real files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QRegularExpression>

#include "app/Settings.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "tests/files/Jobs.h"

namespace {

QString ThreadNames()
{
    QString names;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names += Bytes("/proc/self/task/" + task + "/comm");
    return names;
}

} // namespace

TEST(SaveLoad, ASetComesBackBitIdenticalInAFreshWindow)
{
    QTemporaryDir store;
    const QString path = store.filePath("a.sigs");
    std::vector<float> saved[2];
    double fs = 0;
    {
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->btRunClick(nullptr);
        ASSERT_TRUE(Save(w, path));
        for (int i = 0; i < 2; ++i) saved[i] = Samples(w->SigT[i]);
        fs = w->Fs;
        EXPECT_TRUE(ThreadNames().contains("TthSave1"));
        ExpectIdle(w);
    }
    EXPECT_EQ(QDir(store.path()).entryList(QDir::Files),
              QStringList({"a.sigs", "a_ch0.sigs", "a_ch1.sigs"}));
    EXPECT_TRUE(TIniFile(path).SectionExists("INIT"));

    WindowFixture w(WithDemoData);
    ASSERT_TRUE(Open(w, path));
    EXPECT_TRUE(ThreadNames().contains("TthOpen1"));
    ExpectIdle(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ФАЙЛ: ") + path);
    EXPECT_TRUE(w->swKan1->isChecked());
    EXPECT_TRUE(w->swKan2->isChecked());
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"1", "2"}));
    EXPECT_EQ(w->Fs, fs);
    EXPECT_EQ(w->nPoints, int(saved[0].size())) << "a rebuilt slot keeps every sample";
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(saved[i].empty());
        EXPECT_EQ(w->SigT[i]->Count, int(saved[i].size()));
        EXPECT_EQ(Samples(w->SigT[i]), saved[i]) << i;
        EXPECT_EQ(Samples(w->SigF[i]), saved[i]) << i;
        EXPECT_EQ(w->SigT[i]->Color, w->KanColor[i]);
    }
    // shown: the next pass lays the loaded records out without an instrument
    EXPECT_TRUE(WaitFor([&] { return w->CurSig == w->SigT[w->SelKan] && !w->Rescale; }));
}
