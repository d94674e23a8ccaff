// The files opened or saved last: kept in "OSC.ini", reopened from the menu, a missing
// one dropped with a message.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include "files/RecentFiles.h"
#include "platform/IniFile.h"
#include "tests/files/Jobs.h"

TEST(RecentFiles, NewestFirstEachFileOnceAndAtMostEight)
{
    QStringList list;
    for (int n = 0; n < 10; ++n) list = WithRecent(list, QString("/m/f%1.sigs").arg(n));
    ASSERT_EQ(list.size(), kMaxRecent);
    EXPECT_EQ(list.front(), "/m/f9.sigs");
    EXPECT_EQ(list.back(), "/m/f2.sigs");
    list = WithRecent(list, "/m/./x/../f5.sigs");  // the same file, written another way
    EXPECT_EQ(list.front(), "/m/f5.sigs");
    EXPECT_EQ(list.count("/m/f5.sigs"), 1);
    EXPECT_EQ(list.size(), kMaxRecent);
}

TEST(RecentFiles, SavedAndOpenedSetsAndParametersAreKeptInTheSettingsFile)
{
    QTemporaryDir store;
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->btRunClick(nullptr);
    const QString set = store.filePath("набор 1.sigs"), prms = store.filePath("p.prms");
    ASSERT_TRUE(Save(w, set));
    ASSERT_TRUE(Save(w, prms));
    ASSERT_TRUE(Save(w, store.filePath("t.txt")));   // neither a set nor parameters
    ASSERT_TRUE(Open(w, set));
    EXPECT_EQ(w->RecentFiles, QStringList({set, prms}));
    const QString settings = w.File("OSC.ini");
    w.Destroy();
    EXPECT_EQ(ReadRecentFiles(settings), QStringList({set, prms}));
    EXPECT_FALSE(TIniFile(settings).ReadString("RECENT", "File1", "").isEmpty());
}

// Paths that code page 1251 cannot hold come back unchanged as well; a file gone since
// is dropped with a message when chosen, and one still there is loaded.
TEST(RecentFiles, TheMenuReopensAFileAndDropsAMissingOne)
{
    QTemporaryDir store;
    const QString foreign = store.filePath("ü 测试.prms"), gone = store.filePath("gone.sigs");
    {
        WindowFixture w(WithDemoData);
        ASSERT_TRUE(Save(w, foreign));
    }
    WindowFixture w(WithDemoData, true, [&](const QString& dir) {
        WriteRecentFiles(dir + "OSC.ini", {gone, foreign});
    });
    ASSERT_EQ(w->RecentFiles, QStringList({gone, foreign}));
    emit w->mnRecent->aboutToShow();
    const QList<QAction*> entries = w->mnRecent->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1]->text(), "ü 测试.prms");

    FakeDialogs::Instance().Reset();
    entries[0]->trigger();
    ASSERT_EQ(FakeDialogs::Instance().Messages().size(), 1u);
    EXPECT_TRUE(FakeDialogs::Instance().Messages()[0].Text.contains(gone));
    EXPECT_EQ(w->RecentFiles, QStringList({foreign}));
    EXPECT_FALSE(w->LoadBusy);

    emit w->mnRecent->aboutToShow();
    w->mnRecent->actions().at(0)->trigger();
    ASSERT_TRUE(WaitFor([&] { return !w->LoadBusy; }, 10000));
    EXPECT_EQ(w->windowTitle(), "ФАЙЛ: " + foreign);
    EXPECT_EQ(w->RecentFiles, QStringList({foreign}));
    ExpectIdle(w);
}
