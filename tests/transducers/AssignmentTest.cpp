// The main window's side: selectors and curves rebuilt from AFC.ini, a channel's choice
// written back, the correction switch and the editor button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "platform/ComboBox.h"
#include "tests/common/WindowFixture.h"
#include "tests/transducers/AfcFiles.h"
#include "transducers/Editor.h"

namespace {

// Copies the list in display order, so one comparison covers the texts, their order and any
// repeats.
QStringList Items(const TComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

} // namespace

TEST(Assignment, MissingDatabaseShowsOnlyNoneAndCorrectsNothing)
{
    WindowFixture w;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Items(*w->cbACH[k]), QStringList({"Нет"}));
        EXPECT_TRUE(w->AfcCurve[k].empty());
    }
    EXPECT_FALSE(QFile::exists(w.File("AFC.ini"))) << "reading creates no file";
}

TEST(Assignment, ShowingRebuildsFromTheFileAndAChoiceIsWrittenBack)
{
    DotLocale locale;
    // The window is left hidden so that AFC.ini can be written first; Show is what reads it.
    WindowFixture w(NoDemoData, false);
    WriteAfc(w.File("AFC.ini"), QString(kTwoProbes).replace("2=Нет", "2=ТТ_7"));
    w.Show();
    EXPECT_FALSE(w->AfcLoading);
    EXPECT_EQ(Items(*w->cbACH2), QStringList({"Нет", "ДП-10_1", "ТТ_7"}));
    EXPECT_EQ(w->cbACH2->Selected(), "ТТ_7");
    // Curves are indexed from 0, so this is channel 2. ТТ_7 stores millivolts: 1 kHz becomes 1000
    // Hz, and 10 mV becomes 20 * log10(10) = 20 dB.
    EXPECT_EQ(w->AfcCurve[1], (std::vector<float>{1000, 20}));

    w->cbACH1->SetItemIndex(1);  // as the user picks it
    auto ini = std::make_unique<TIniFile>(w.File("AFC.ini"));
    EXPECT_EQ(ini->ReadString("INIT", "1", ""), "ДП-10_1");
    EXPECT_EQ(w->AfcCurve[0], (std::vector<float>{1000, -3, 3000, -1}));
    EXPECT_EQ(Items(*w->cbACH1), QStringList({"Нет", "ДП-10_1", "ТТ_7"})) << "listed once after the rebuild";

    // A real transducer is picked first, so that the return to entry 0 has a curve to clear.
    w->cbACH3->SetItemIndex(2);
    w->cbACH3->SetItemIndex(0);  // "Нет" for channel 3
    EXPECT_EQ(ini->ReadString("INIT", "3", ""), "Нет");
    EXPECT_TRUE(w->AfcCurve[2].empty());
    EXPECT_FALSE(w->AfcLoading);
}

TEST(Assignment, TheRebuildItselfWritesNoChoice)
{
    WindowFixture w(NoDemoData, false);
    // Filling the selectors changes their selection just as a user would. If that reached the
    // write-back, the file would change, and the comparison of whole bytes below would show it,
    // the second [INIT] included.
    const QString text = kTwoProbes + "[INIT]\n1=ТТ_7\n";
    WriteAfc(w.File("AFC.ini"), text);
    w.Show();
    w->btLoadACHClick();
    EXPECT_EQ(FileBytes(w.File("AFC.ini")), AfcBytes(text));
}

TEST(Assignment, TheSwitchAsksForARescale)
{
    WindowFixture w;
    // Cleared before each toggle, so that switching on and switching off are each shown to raise
    // the flag.
    w->Rescale = false;
    w->swACH->setChecked(true);
    EXPECT_TRUE(w->Rescale);
    w->Rescale = false;
    w->swACH->setChecked(false);
    EXPECT_TRUE(w->Rescale);
}

TEST(Assignment, TheEditorOpensWithoutBlockingAndOnlyOnce)
{
    WindowFixture w;
    w->btACH->click();
    ASSERT_NE(frmACH, nullptr);
    EXPECT_TRUE(frmACH->isVisible());
    // No modal widget means that the main window can still be used while the editor is open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    TfrmACH* first = frmACH;
    w->btACH->click();
    EXPECT_EQ(frmACH, first);
    // The equal pointer shows that the editor is reused; the count shows that no second one was
    // created beside it.
    EXPECT_EQ(w->findChildren<TfrmACH*>().size(), 1);
}
