// Files that are not what their names say, and places that cannot be written: a
// message or a quiet result, and nothing on screen lost.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "tests/files/Jobs.h"

namespace {

// Fills a file in one go, emptying it first if it exists, and closes it on return so that a worker
// can read the bytes. The ASSERT needs a void function and, when it fails, leaves Put only: the
// calling test runs on.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// True only if one and the same message has both the exact caption and the part of the text.
bool Shown(const QString& part)
{
    for (const ShownMessage& m : FakeDialogs::Instance().Messages())
        if (m.Text.contains(part) && m.Caption == QStringLiteral("ОШИБКА ЧТЕНИЯ")) return true;
    return false;
}

} // namespace

TEST(BadInput, AMainFileWithoutSettingsIsRefusedAndTheTracesStay)
{
    QTemporaryDir store;
    QByteArray garbage;
    // Fixed bytes, the same at each run: k = 0, 1, 2 give 0, 138, 25, and the row repeats after
    // 251 bytes.
    for (int k = 0; k < 4096; ++k) garbage += char((k * 7919) % 251);
    QByteArray signal("CSig");
    // 4 + 40 + 400 = 444 bytes. The length is given with the zeros, since a plain literal would
    // end at the first of them.
    signal += QByteArray(40, '\0') + QByteArray(400, '\x11');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"garbage.sigs", garbage}, {"a_ch0.sigs", signal}, {"empty.prms", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = store.filePath(c.name);
        Put(path, c.bytes);
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->btRunClick(nullptr);
        const QString caption = w->windowTitle();
        // Pointers and samples are both kept: equal pointers show that no record was replaced,
        // equal samples that none was overwritten in place.
        TSignal* records[2] = {w->SigT[0], w->SigT[1]};
        const std::vector<float> samples = Samples(w->SigT[1]);
        FakeDialogs::Instance().Reset();
        // Open returns true once LoadBusy is down, for a refused file as well, so this line says
        // that the job ended and not that it succeeded.
        ASSERT_TRUE(Open(w, path));
        EXPECT_TRUE(Shown(QStringLiteral("Формат файла не поддерживается!")));
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_EQ(w->SigT[0], records[0]);
        EXPECT_EQ(w->SigT[1], records[1]);
        EXPECT_EQ(Samples(w->SigT[1]), samples);
        EXPECT_TRUE(w->swKan2->isChecked());
        ExpectIdle(w);
    }
}

TEST(BadInput, AChannelFileInAWrongFormatShowsTheMessageAndSwitchesItsChannelOff)
{
    QTemporaryDir store;
    const QString path = store.filePath("a.sigs");
    {
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->btRunClick(nullptr);
        ASSERT_TRUE(Save(w, path));
    }
    QByteArray wrong = Bytes(store.filePath("a_ch1.sigs"));
    ASSERT_GT(wrong.size(), 44);
    wrong[9] = 0x01;  // 16-bit integers
    Put(store.filePath("a_ch1.sigs"), wrong);
    // A set of the time before the main file named its channel files: such a set's
    // channel files are taken as they are.
    TIniFile(path).EraseSection("FILES");

    WindowFixture w(WithDemoData);
    // Switched on beforehand, so that finding it off at the end is the doing of the load.
    w->swKan2->setChecked(true);
    FakeDialogs::Instance().Reset();
    ASSERT_TRUE(Open(w, path));
    EXPECT_TRUE(Shown(QStringLiteral("1 x INT16")));
    EXPECT_EQ(FakeDialogs::Instance().Messages().size(), 1u) << "one message per file";
    EXPECT_FALSE(w->KanOn[1]);
    EXPECT_FALSE(w->swKan2->isChecked());
    // One refused channel file does not cost the set its other channel.
    EXPECT_NE(w->SigT[0]->Count, 0);
    ExpectIdle(w);
}

TEST(BadInput, APlaceThatCannotBeWrittenSaysSoAndLosesNothing)
{
    for (const char* name : {"a.sigs", "a.prms", "a.txt", "a.png", "a.csv"}) {
        SCOPED_TRACE(name);
        WindowFixture w(WithDemoData);
        Start(w);
        w->btRunClick(nullptr);
        const std::vector<float> samples = Samples(w->SigT[0]);
        FakeDialogs::Instance().Reset();
        // A missing folder stops the administrator's account too, which a read-only folder would
        // not.
        ASSERT_TRUE(Save(w, QStringLiteral("/nonexistent-folder/") + name));
        EXPECT_EQ(Samples(w->SigT[0]), samples);
        const auto& shown = FakeDialogs::Instance().Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Caption, QStringLiteral("ОШИБКА ЗАПИСИ"));
        // Only the stem is looked for, as a text save puts the channel into the name: "a.txt"
        // becomes "a_ch0.txt".
        EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("/nonexistent-folder/a"))) << shown[0].Text.toStdString();
        ExpectIdle(w);
    }
}

TEST(BadInput, ACancelledDialogChangesNothing)
{
    WindowFixture w(WithDemoData);
    Start(w);
    // An empty name is what a cancelled file dialog returns. The buttons are pressed without Save
    // and Open, because there is no job to wait for.
    FakeDialogs::Instance().AnswerFileNames({QString()});
    w->btSaveSigClick(w->btSaveSig);
    FakeDialogs::Instance().AnswerFileNames({QString()});
    w->btOpenSigClick(w->btOpenSig);
    EXPECT_FALSE(w->SaveBusy);
    EXPECT_FALSE(w->LoadBusy);
    EXPECT_FALSE(w->thSave);
    EXPECT_FALSE(w->thOpen);
}
