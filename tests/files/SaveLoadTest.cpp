// Save and load through the file buttons, the workers and real files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <map>

#include "app/Settings.h"
#include "platform/Formats.h"
#include "platform/StepButton.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "tests/files/Jobs.h"

namespace {

// Linux only: the names of the live threads of this process, one to a line, for use with
// contains(). A thread that ends between the listing and the read adds nothing, since Bytes
// returns an empty array for a file it cannot open.
QString ThreadNames()
{
    QString names;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names += Bytes("/proc/self/task/" + task + "/comm");
    return names;
}

// The own enabled flag of every widget of the window.
std::map<const QWidget*, bool> EnabledFlags(WindowFixture& w)
{
    std::map<const QWidget*, bool> flags;
    // isEnabled() is also false for a child of a disabled parent. This attribute is set only when
    // the widget itself was disabled, so one disabled group does not show up as a change in each
    // of its children.
    for (const QWidget* c : w->findChildren<QWidget*>()) flags[c] = !c->testAttribute(Qt::WA_ForceDisabled);
    return flags;
}

// The widgets whose flag differs, by class and text, for the failure message.
std::string Changed(const std::map<const QWidget*, bool>& before, const std::map<const QWidget*, bool>& after)
{
    std::string names;
    // Widgets missing from the second map are passed over, which also keeps at() from throwing,
    // and those found only there are not looked at. Equal maps give "", the value the test
    // compares with.
    for (const auto& [widget, on] : before)
        if (after.count(widget) && after.at(widget) != on)
            names += std::string(widget->metaObject()->className()) + " '" +
                     widget->property("text").toString().toStdString() + "' ";
    return names;
}

} // namespace

// Stopped, and after a load: the selector and the scale button stay enabled, and so on.
TEST(SaveLoad, ASaveLeavesTheControlsAsItFoundThem)
{
    QTemporaryDir store;
    WindowFixture w(WithDemoData);
    Start(w);
    w->btRunClick(nullptr);
    w->btConnClick(w->btConn);  // Стоп
    // The order matters: "a.sigs" has to exist before the load that follows "c.txt", and "d.sigs"
    // is then the save made after a load.
    for (const char* name : {"a.sigs", "b.prms", "c.txt", "d.sigs"}) {
        SCOPED_TRACE(name);
        // Taken anew in each round, so that what the load changed is not laid to the next save.
        const auto before = EnabledFlags(w);
        ASSERT_TRUE(w->cbKan->isEnabled());
        ASSERT_TRUE(Save(w, store.filePath(name)));
        EXPECT_EQ(Changed(before, EnabledFlags(w)), "");
        EXPECT_TRUE(w->cbKan->isEnabled());
        EXPECT_TRUE(w->btScaleX->isEnabled());
        if (QString(name) == "c.txt") {
            ASSERT_TRUE(Open(w, store.filePath("a.sigs")));
        }
    }
}

TEST(SaveLoad, ASetComesBackBitIdenticalInAFreshWindow)
{
    QTemporaryDir store;
    const QString path = store.filePath("a.sigs");
    // Declared outside the block, because the first window is gone before the second one loads;
    // what comes back can only come from the files.
    std::vector<float> saved[2];
    double fs = 0;
    {
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->btRunClick(nullptr);
        ASSERT_TRUE(Save(w, path));
        for (int i = 0; i < 2; ++i) saved[i] = Samples(w->SigT[i]);
        fs = w->Fs;
        // The save is over by now, yet its thread is still expected among the live ones: the
        // worker outlasts the job.
        EXPECT_TRUE(ThreadNames().contains("TthSave1"));
        ExpectIdle(w);
    }
    // entryList sorts by name, so the order is fixed. The exact list also shows that no other file
    // is left behind. Channel files count from 0, the channels on screen from 1.
    EXPECT_EQ(QDir(store.path()).entryList(QDir::Files),
              QStringList({"a.sigs", "a_ch0.sigs", "a_ch1.sigs"}));
    EXPECT_TRUE(TIniFile(path).SectionExists("INIT"));

    WindowFixture w(WithDemoData);
    w->LbVizir->setText(QStringLiteral("-25.18 на 2.588 кГц"));  // a reading of what was shown
    w->LbVizir->show();
    ASSERT_TRUE(Open(w, path));
    // isVisibleTo asks whether the label would show if its panel did, so the answer does not hang
    // on the window being on screen.
    EXPECT_FALSE(w->LbVizir->isVisibleTo(w->Panel1)) << "it does not read the loaded set";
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
        // After a load the time and the spectrum record of a channel both hold the samples of the
        // file.
        EXPECT_EQ(Samples(w->SigF[i]), saved[i]) << i;
        EXPECT_EQ(w->SigT[i]->Color, w->KanColor[i]);
    }
    // shown: the next pass lays the loaded records out without an instrument
    EXPECT_TRUE(WaitFor([&] { return w->CurSig == w->SigT[w->SelKan] && !w->Rescale; }));
}

TEST(SaveLoad, EachKindWritesItsFiles)
{
    // A channel file is named by the stem, "_ch", the index from 0 and the extension in the
    // letters typed: "A.SIGS" gives "A_ch0.SIGS". Text signals have no main file, and parameters
    // have no channel files.
    const struct {
        const char* name;
        const char* file;
        bool firstOn;
        int specMode;
        QStringList expected;
    } cases[] = {
        {"set of two channels", "a.sigs", true, 0, {"a.sigs", "a_ch0.sigs", "a_ch1.sigs"}},
        {"set of channel 2 only", "a.sigs", false, 0, {"a.sigs", "a_ch1.sigs"}},
        {"parameters", "a.prms", true, 0, {"a.prms"}},
        {"instrument spectrum: the selected channel", "a.sigs", true, 1, {"a.sigs", "a_ch0.sigs"}},
        {"text signals", "a.txt", true, 0, {"a_ch0.txt", "a_ch1.txt"}},
        {"a set named in capitals", "A.SIGS", true, 0, {"A.SIGS", "A_ch0.SIGS", "A_ch1.SIGS"}},
        {"parameters in mixed case", "a.Prms", true, 0, {"a.Prms"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir store;
        WindowFixture w(WithDemoData);
        Start(w, true);
        if (!c.firstOn) w->swKan1->setChecked(false);
        w->btRunClick(nullptr);
        // Set behind the selector's back and after the run, so that the records stay as they are
        // and only the save sees the mode.
        w->SpecMode = c.specMode;
        // With mode 1 one channel of two is written. The flags are compared afterwards, so that
        // leaving a channel out of the files does not switch it off in the window.
        const uint8_t before[2] = {w->KanOn[0], w->KanOn[1]};
        ASSERT_TRUE(Save(w, store.filePath(c.file)));
        EXPECT_EQ(QDir(store.path()).entryList(QDir::Files), c.expected);
        EXPECT_EQ(w->KanOn[0], before[0]);
        EXPECT_EQ(w->KanOn[1], before[1]);
        EXPECT_EQ(w->swKan1->isChecked(), c.firstOn);
        ExpectIdle(w);
    }
}

TEST(SaveLoad, TextSignalsHoldOneEntryPerSampleInTheLocalesForm)
{
    // Set before the save, because both the keys and the values are written with it.
    formats::SetDecimalSeparator(',');
    QTemporaryDir store;
    WindowFixture w(WithDemoData);
    Start(w);
    w->btRunClick(nullptr);
    TSignal& sig = *w->SigT[0];
    ASSERT_EQ(sig.Count, 1000);
    // With 1000 samples at this rate entry k stands at k / 1000 s, so the keys run from "0" over
    // "0,001" to "0,999".
    sig.SampleRate = 1000;
    ASSERT_TRUE(Save(w, store.filePath("a.txt")));
    formats::ResetToSystem();

    TIniFile ini(store.filePath("a_ch0.txt"));
    const QString section = QStringLiteral("CH0 = развертка:") + w->edTime->text() + QStringLiteral(", шкала:В");
    ASSERT_EQ(ini.ReadSections(), QStringList({section}));
    const QStringList keys = ini.ReadSection(section);
    ASSERT_EQ(keys.size(), 1000);
    EXPECT_EQ(keys[0], "0");
    EXPECT_EQ(keys[1], "0,001");
    EXPECT_EQ(keys[999], "0,999");
    // Set again for FloatToStr, which makes the expected text here; the entries themselves are
    // read as plain strings.
    formats::SetDecimalSeparator(',');
    for (int k : {0, 1, 500, 999}) EXPECT_EQ(ini.ReadString(section, keys[k], ""), FloatToStr(sig.Data[k])) << k;
    formats::ResetToSystem();
    EXPECT_EQ(w->pbSL->maximum(), 10);
}

TEST(SaveLoad, AParameterFileChangesSettingsOnly)
{
    QTemporaryDir store;
    const QString path = store.filePath("p.prms");
    {
        // In a block of its own, so that the ini object is gone before the window opens the file.
        TIniFile ini(path);
        ini.WriteString("INIT", "TIME", "10 мс");
        ini.WriteBool("INIT", "CH0On", true);
    }
    WindowFixture w(WithDemoData);
    Start(w);
    w->btRunClick(nullptr);
    TSignal* t = w->SigT[0];
    const std::vector<float> samples = Samples(t);
    // The rates are cleared, so that the 10000 found below must come from the load and cannot be
    // left over from the run.
    w->Fs = 0;
    w->SigT[0]->SampleRate = 0;
    w->SigF[0]->SampleRate = 0;
    const QPoint at = w->pos();
    ASSERT_TRUE(Open(w, path));
    EXPECT_EQ(w->windowTitle(), "ФАЙЛ: " + path);
    EXPECT_EQ(w->edTime->text(), "10 мс");
    EXPECT_EQ(w->Fs, 10000);
    EXPECT_EQ(w->SigT[0]->SampleRate, 10000) << "time mode: the time record takes the rate";
    // The same record with the same samples: a parameter file may change the rate of a record but
    // must not rebuild it.
    EXPECT_EQ(w->SigT[0], t);
    EXPECT_EQ(Samples(w->SigT[0]), samples);
    EXPECT_EQ(w->pos(), at);
    ExpectIdle(w);
}

TEST(SaveLoad, AMissingChannelFileSwitchesItsChannelOff)
{
    QTemporaryDir store;
    const QString path = store.filePath("мой сигнал 1.sigs");  // blanks and Cyrillic letters
    std::vector<float> first;
    {
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->btRunClick(nullptr);
        ASSERT_TRUE(Save(w, path));
        first = Samples(w->SigT[0]);
    }
    ASSERT_TRUE(QFile::remove(store.filePath("мой сигнал 1_ch1.sigs")));
    WindowFixture w(WithDemoData);
    // On before the load, as otherwise a switch that was never on would pass the check.
    w->swKan2->setChecked(true);
    ASSERT_TRUE(Open(w, path));
    EXPECT_TRUE(w->swKan1->isChecked());
    EXPECT_FALSE(w->swKan2->isChecked());
    EXPECT_EQ(w->KanOn[1], 0);
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"1"}));
    EXPECT_EQ(Samples(w->SigT[0]), first);
    // A missing channel file is passed over quietly, unlike one in a wrong format, which brings a
    // message.
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
}

// A set saved in either display mode loads with its axis, and saving it again writes
// the same bytes.
TEST(SaveLoad, SaveLoadSaveKeepsTheAxisAndTheBytesInBothModes)
{
    // Mode 0 shows the time record and mode 2 a spectrum, whose axis is kept in other fields, so
    // each has to survive the file on its own.
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        QTemporaryDir store;
        const QString first = store.filePath("a.sigs"), second = store.filePath("b.sigs");
        QString scaleX, stepX;
        float step = 0, rate = 0;
        {
            WindowFixture w(WithDemoData);
            Start(w);
            w->cb_Spec->SetItemIndex(mode);
            w->btRunClick(nullptr);
            w->btConnClick(w->btConn);  // Стоп
            // One more run after the stop, so that the fields are read in the state the second
            // window will be in: not started, with one run made.
            w->btRunClick(nullptr);
            scaleX = w->edScaleX->text();
            stepX = w->edSX->text();
            step = w->CurSig->XStep;
            rate = w->CurSig->SampleRate;
            ASSERT_TRUE(Save(w, first));
        }
        WindowFixture w(WithDemoData);
        ASSERT_TRUE(Open(w, first));
        w->btRunClick(nullptr);
        EXPECT_EQ(w->SpecMode, mode);
        // Compared exactly: a step that went through rounded text would slowly shift the axis with
        // each save and load.
        EXPECT_EQ(w->CurSig->XStep, step);
        EXPECT_EQ(w->CurSig->SampleRate, rate);
        EXPECT_EQ(w->edScaleX->text(), scaleX);
        EXPECT_EQ(w->edSX->text(), stepX);
        ASSERT_TRUE(Save(w, second));
        // Only the channel files are compared, not the main files.
        EXPECT_EQ(Bytes(store.filePath("b_ch0.sigs")), Bytes(store.filePath("a_ch0.sigs")));
    }
}

TEST(SaveLoad, ASetNamedInAnotherLetterCaseLoads)
{
    QTemporaryDir store;
    // Only the extension is in capitals, and the channel files take it over, so the load has to
    // find them under that spelling too.
    const QString path = store.filePath("a.SIGS");
    std::vector<float> first;
    {
        WindowFixture w(WithDemoData);
        Start(w);
        w->btRunClick(nullptr);
        ASSERT_TRUE(Save(w, path));
        first = Samples(w->SigT[0]);
    }
    WindowFixture w(WithDemoData);
    ASSERT_TRUE(Open(w, path));
    EXPECT_EQ(w->windowTitle(), "ФАЙЛ: " + path);
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"1"}));
    EXPECT_EQ(Samples(w->SigT[0]), first);
}

TEST(SaveLoad, PassesWaitWhileAWorkerIsBusy)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->btRunClick(nullptr);
    // Either flag alone must hold a pass back, so each is raised with the other one down.
    for (std::atomic<bool>* busy : {&w->SaveBusy, &w->LoadBusy}) {
        const int frame = w->DemoFrame;
        *busy = true;
        // The timer's handler is called directly, so the test does not depend on when the timer
        // fires.
        w->tmRunTimer();
        *busy = false;
        EXPECT_EQ(w->DemoFrame, frame) << "no frame received";
        // The same call with the flag down must move the frame on; without this a pass that never
        // receives anything would also satisfy the check above.
        w->tmRunTimer();
        EXPECT_NE(w->DemoFrame, frame);
    }
}
