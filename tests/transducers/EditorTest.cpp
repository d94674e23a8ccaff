// The transducer editor driven as a user drives it: cells edited in the grids, rows
// and points selected, buttons pressed, questions answered by the scripted dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/ComboBox.h"
#include "platform/SafeWrite.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/WindowFixture.h"
#include "tests/transducers/AfcFiles.h"
#include "transducers/Editor.h"
#include "transducers/StringGrid.h"

namespace {

// Drives the editor window over a real AFC.ini in the fixture's folder. Open() writes the file,
// clicks the main window's button and takes the editor from frmACH; EditCell() types into a grid;
// moving to another row or CloseWindow() sets off the checks, questions and saves. FakeDialogs
// records the messages and questions and answers from a script, with OK once the script is empty.
// The results are then read from the grids, the file's bytes and the main window's selectors.
const QString kError = QStringLiteral("ОШИБКА\n\n ");
// The first transducer of kTwoProbes as the questions quote it.
const QString kProbeDescription = QStringLiteral(
    "Тип: ДП-10\nЗав.№: 1\nДата ОП/ОК: 14.03.2026\nПримечание: пробник");

class Editor : public ::testing::Test {
protected:
    // The dialogs are one instance shared by all tests, so records and answers left by the
    // previous test must go.
    void SetUp() override { Dialogs().Reset(); }
    void TearDown() override
    {
        // Ends a write failure that a test set up and did not get to undo, before it can hit the
        // next test.
        safewrite_test::Reset();
        // Needed for an editor that was only hidden or is still open. If it was destroyed, the
        // QPointer is null and the delete does nothing.
        delete ed;
    }

    static FakeDialogs& Dialogs() { return FakeDialogs::Instance(); }

    void Open(const QString& afc)
    {
        // A null string leaves the disk as it is: no file at all, or one that the test wrote
        // itself.
        if (!afc.isNull()) WriteAfc(Path(), afc);
        w.Show();
        w->btACH->click();
        ed = frmACH;
        // A failure here returns from Open() alone; the calling test goes on.
        ASSERT_TRUE(ed);
    }
    QString Path() const { return w.File("AFC.ini"); }
    // A new object on every call, so that a check after a save does not read through one made
    // before it.
    std::unique_ptr<TIniFile> Ini() const { return std::make_unique<TIniFile>(Path()); }

    // Selects the cell as a click does, types the text into its editor and presses Enter
    // (or the given key).
    static void EditCell(TStringGrid* grid, int col, int row, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        // setCurrentCell() takes the row first, while Cell() and this helper take the column
        // first.
        grid->setCurrentCell(row, col);
        grid->editItem(grid->item(row, col));
        QLineEdit* editor = nullptr;
        // Editors of earlier cells can still be children of the viewport while they wait for
        // deletion; the one just opened is visible.
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, key);
        // Lets anything that the commit put in the event queue run before the caller looks at the
        // result.
        QCoreApplication::processEvents();
    }
    static QStringList MessageTexts()
    {
        QStringList texts;
        for (const ShownMessage& m : Dialogs().Messages()) texts << m.Text;
        return texts;
    }
    void CloseWindow()
    {
        ed->Button2->click();
        QCoreApplication::processEvents();
        // processEvents() does not carry out deferred deletions, so they are sent by hand;
        // otherwise ed would not become null after a close that destroys the editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // First of the members, so it is set before the window is built and reset only after the
    // window is gone.
    DotLocale locale;
    WindowFixture w{NoDemoData, false};
    // Becomes null when the editor is destroyed, which is how the tests tell a closed window from
    // a hidden one.
    QPointer<TfrmACH> ed;
};

} // namespace

TEST_F(Editor, AMissingFileShowsAnEmptyListAndClosingWritesNothing)
{
    Open(QString());
    EXPECT_EQ(ed->sgPP->RowCount(), 0);
    EXPECT_FALSE(ed->sgPP->isEnabled());
    EXPECT_FALSE(ed->bt_ppMin->isEnabled());
    EXPECT_TRUE(ed->bt_ppPlus->isEnabled());
    // The editor read no file when it was shown. Were it to save or rebuild on closing, this file
    // would be changed or its transducers would turn up in cbACH1.
    WriteAfc(Path(), kTwoProbes);  // appears behind the editor's back
    CloseWindow();
    ASSERT_TRUE(ed) << "an empty editor is only hidden";
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(w->cbACH1->count(), 1) << "no rebuild of the main window's selectors";
    EXPECT_EQ(FileBytes(Path()), AfcBytes(kTwoProbes));
    EXPECT_TRUE(Dialogs().Questions().isEmpty());
}

TEST_F(Editor, ShowingListsTheTransducersAndSelectingOneShowsItsResponse)
{
    // Assigns channel 2, so that one button shows a key and another shows none.
    Open(QString(kTwoProbes).replace("2=Нет", "2=ТТ_7"));
    ASSERT_EQ(ed->sgPP->RowCount(), 2);
    EXPECT_EQ(ed->sgPP->Cell(3, 1), "датчик");
    ASSERT_EQ(ed->sgACH->RowCount(), 2);
    EXPECT_EQ(ed->sgACH->Cell(1, 0), "-3");
    // The index in the list is the stored db value: 0 for decibels, 1 for millivolts.
    EXPECT_EQ(ed->cbACH->ItemIndex(), 0);
    EXPECT_TRUE(ed->bt_achMin->isEnabled());
    EXPECT_EQ(ed->btACH[0]->text(), "Нет");
    EXPECT_EQ(ed->btACH[1]->text(), "ТТ_7");

    ed->sgPP->setCurrentCell(1, 0);
    EXPECT_TRUE(Dialogs().Questions().isEmpty()) << "nothing changed, nothing asked";
    ASSERT_EQ(ed->sgACH->RowCount(), 1);
    EXPECT_EQ(ed->sgACH->Cell(1, 0), "10");
    EXPECT_EQ(ed->cbACH->ItemIndex(), 1);
    // A stored response with a single point is shown with its delete button off, while deleting
    // down to one point leaves the button working, as
    // DeletingTheOnlyPointAndLeavingAsksToSaveTheResponse shows.
    EXPECT_FALSE(ed->bt_achMin->isEnabled());
    EXPECT_FALSE(ed->ResponseChanged());
}

TEST_F(Editor, EveryCellCheckNamesItsColumnAndKeepsTheCell)
{
    Open(kTwoProbes);
    // The cases run in turn on one open editor and each leaves its text behind. The note is still
    // empty while the dates are tried and is not reported, so a check on Enter looks at the edited
    // cell alone.
    const struct {
        bool response;
        int col;
        const char* text;
        QString message;  // empty: accepted
    } cases[] = {
        {false, 1, "1 2", kError + "В поле [Зав.№] не должно быть пробелов"},
        {false, 0, "ДП\t10", kError + "В поле [Тип] не должно быть пробелов"},
        {false, 3, "", kError + "Поле [Примечание] не должно быть пустым"},
        {false, 2, "32.13.2026", kError + "Значение в поле [Дата ОП/ОК] должно быть датой"},
        {false, 2, "", kError + "Поле [Дата ОП/ОК] не должно быть пустым"},
        {true, 0, "abc", kError + "Значение в поле [Частота кГц] должно быть числом"},
        {true, 1, "", QString()},  // not filled yet: checked when the point is left
        {true, 1, "1.2.3", kError + "Значение в поле [Уровень] должно быть числом"},
        {false, 3, "Заметка с пробелами", QString()},  // a note is no part of a key
        {false, 0, "ДП-11", QString()},
        {true, 1, "-2,5", QString()},
    };
    for (const auto& c : cases) {
        Dialogs().Reset();
        TStringGrid* grid = c.response ? ed->sgACH : ed->sgPP;
        EditCell(grid, c.col, 0, c.text);
        EXPECT_EQ(MessageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.text;
        // Refused text is not rolled back, and the selection stays on the cell for the user to
        // correct it.
        EXPECT_EQ(grid->Cell(c.col, 0), c.text) << "the cell keeps what was typed";
        EXPECT_EQ(grid->Row(), 0);
        EXPECT_EQ(grid->Col(), c.col);
    }
    EXPECT_TRUE(ed->DataChanged());
    EXPECT_TRUE(ed->ResponseChanged());
}

TEST_F(Editor, NumbersTakeADotUnderACommaLocaleAndDatesGetTheLocalesSeparator)
{
    // Overrides the fixture's dot for this test; the destructor of `locale` puts the system's
    // settings back.
    formats::SetDecimalSeparator(',');
    Open(kTwoProbes);
    EditCell(ed->sgACH, 0, 0, "1.5");
    EXPECT_TRUE(Dialogs().Messages().empty());
    // The number is accepted but not rewritten with a comma, unlike a date, which is put into the
    // locale's form.
    EXPECT_EQ(ed->sgACH->Cell(0, 0), "1.5");
    EditCell(ed->sgACH, 0, 0, "1.5.1");
    EXPECT_EQ(MessageTexts(), QStringList{kError + "Значение в поле [Частота кГц] должно быть числом"});

    // The day comes first in the fixture's format, so 5/4 is the fifth of April; day and month are
    // filled up to two digits.
    EditCell(ed->sgPP, 2, 0, "5/4/2026");
    EXPECT_EQ(ed->sgPP->Cell(2, 0), "05.04.2026");
    EditCell(ed->sgPP, 2, 0, "6-7-2025");
    EXPECT_EQ(ed->sgPP->Cell(2, 0), "06.07.2025");
}

TEST_F(Editor, RenamingAndLeavingTheRowMovesTheTransducerToItsNewKey)
{
    Open(QString(kTwoProbes).replace("1=Нет", "1=ДП-10_1"));
    // The key is made of type and number, so this edit turns ДП-10_1 into ДП-11_1.
    EditCell(ed->sgPP, 0, 0, "ДП-11");
    ed->sgPP->setCurrentCell(1, 0);
    // The question quotes the transducer as it was stored, ДП-10, and not as it now stands in the
    // grid. No answer was scripted, so it is OK.
    ASSERT_EQ(Dialogs().Questions(),
              QStringList{"ВНИМАНИЕ!\n\nВ учетные данные первичного преобразователя\n" + kProbeDescription +
                          "\n\nбыли внесены изменения.\nСохранить?"});
    const auto ini = Ini();
    // A rename has to remove the old section too, or the transducer would be in the file twice.
    EXPECT_FALSE(ini->SectionExists("ДП-10_1"));
    EXPECT_EQ(ini->ReadSection("ДП-11_1"),
              QStringList({"Type", "SN", "Date", "Comment", "db", "f1", "a1", "f2", "a2"}));
    EXPECT_EQ(ini->ReadString("ДП-11_1", "a2", ""), "-1");
    // The assignment of channel 1 follows the rename; with the old key it would name a section
    // that no longer exists.
    EXPECT_EQ(ed->btACH[0]->text(), "ДП-11_1");
    EXPECT_EQ(ed->sgACH->Cell(1, 0), "10") << "the row moved to shows its own response";
    EXPECT_FALSE(ed->DataChanged());
}

TEST_F(Editor, CancelOnLeavingARowDiscardsItsEdits)
{
    Open(kTwoProbes);
    EditCell(ed->sgACH, 1, 1, "-7");
    // false stands for Cancel, and the answers are used up in the order of the questions.
    Dialogs().AnswerQuestions({false});
    ed->sgPP->setCurrentCell(1, 0);
    ASSERT_EQ(Dialogs().Questions().size(), 1);
    EXPECT_TRUE(Dialogs().Questions()[0].startsWith("ВНИМАНИЕ!\n\nВ АЧХ первичного преобразователя\n"));
    EXPECT_EQ(FileBytes(Path()), AfcBytes(kTwoProbes));
    // Going back shows the stored level, so the edit was dropped and not merely left unsaved; no
    // second question follows for the same reason.
    ed->sgPP->setCurrentCell(0, 0);
    EXPECT_EQ(ed->sgACH->Cell(1, 1), "-1");
    EXPECT_EQ(Dialogs().Questions().size(), 1);
}

TEST_F(Editor, ABadCellKeepsTheUserOnItsRowWithOneMessage)
{
    Open(kTwoProbes);
    EditCell(ed->sgPP, 1, 0, "1 2");
    // The move is refused and the selection returns to row 0. The error was already shown on
    // Enter, so the count stays at one.
    ed->sgPP->setCurrentCell(1, 0);
    EXPECT_EQ(ed->sgPP->Row(), 0);
    EXPECT_EQ(Dialogs().Messages().size(), 1u) << "the refused cell is not reported twice";

    EditCell(ed->sgACH, 0, 0, "x");
    // The same rule for the points grid: the "x" was reported when it was typed, which makes two
    // messages in all.
    ed->sgACH->setCurrentCell(1, 1);
    EXPECT_EQ(ed->sgACH->Row(), 0);
    EXPECT_EQ(Dialogs().Messages().size(), 2u);

    // Closing checks once more and does report, hence the third message. The check comes before
    // the question about saving, so no question is asked.
    CloseWindow();
    EXPECT_TRUE(ed && ed->isVisible()) << "a failed check keeps the window open";
    EXPECT_EQ(Dialogs().Messages().size(), 3u);
    EXPECT_TRUE(Dialogs().Questions().isEmpty());
    EXPECT_EQ(FileBytes(Path()), AfcBytes(kTwoProbes));
}

TEST_F(Editor, ATransducerWithTheSameKeyAsksToReplace)
{
    Open(kTwoProbes);
    ed->sgPP->setCurrentCell(1, 0);
    // Type and number together give the second row the key ДП-10_1, which the first row already
    // has.
    EditCell(ed->sgPP, 0, 1, "ДП-10");
    EditCell(ed->sgPP, 1, 1, "1");
    // Save: yes. Replace the existing one: no.
    Dialogs().AnswerQuestions({true, false});
    ed->sgPP->setCurrentCell(0, 0);
    ASSERT_EQ(Dialogs().Questions().size(), 2);
    EXPECT_EQ(Dialogs().Questions()[1],
              "ВНИМАНИЕ!\n\nПервичный преобразователь\nДП-10_1\n\nуже существует.\nЗаменить?");
    EXPECT_EQ(FileBytes(Path()), AfcBytes(kTwoProbes)) << "refused: nothing written";
    EXPECT_EQ(ed->sgPP->Cell(0, 1), "ТТ") << "and the edits are discarded";
}

TEST_F(Editor, DeletingTheOnlyPointAndLeavingAsksToSaveTheResponse)
{
    Open(kTwoProbes);
    ed->bt_achMin->click();
    EXPECT_EQ(ed->sgACH->RowCount(), 1);
    // click() on a disabled button does nothing, so the empty grid also shows that the button was
    // still enabled.
    ed->bt_achMin->click();  // the only point left
    EXPECT_EQ(ed->sgACH->RowCount(), 0);
    EXPECT_FALSE(ed->sgACH->isEnabled());
    EXPECT_FALSE(ed->bt_achMin->isEnabled());
    EXPECT_TRUE(ed->bt_achPlus->isEnabled());
    ed->sgPP->setCurrentCell(1, 0);
    ASSERT_EQ(Dialogs().Questions().size(), 1);
    EXPECT_TRUE(Dialogs().Questions()[0].startsWith("ВНИМАНИЕ!\n\nВ АЧХ первичного преобразователя\n"));
    const auto ini = Ini();
    // The unit stays while the points go: an empty response is a valid state and is saved as one.
    EXPECT_EQ(ini->ReadSection("ДП-10_1"), QStringList({"Type", "SN", "Date", "Comment", "db"}));
}

TEST_F(Editor, AChannelAssignedInTheEditorIsWrittenOnClosingWithOk)
{
    Open(kTwoProbes);
    // Pressing a channel's button assigns the selected transducer to it. The array counts from 0,
    // so btACH[1] is channel 2 and key "2" of INIT.
    ed->btACH[1]->click();
    EXPECT_EQ(ed->btACH[1]->text(), "ДП-10_1");
    ed->btACH[0]->click();
    ed->btACH[0]->click();  // a second press takes it back
    EXPECT_EQ(ed->btACH[0]->text(), "Нет");
    CloseWindow();
    // No row was edited, so the question is the general one and names no transducer.
    EXPECT_EQ(Dialogs().Questions(), QStringList{"ВНИМАНИЕ!\n\nБыли внесены изменения.\nСохранить?"});
    const auto ini = Ini();
    EXPECT_EQ(ini->ReadString("INIT", "2", ""), "ДП-10_1");
    EXPECT_EQ(ini->ReadString("INIT", "1", ""), "Нет");
    EXPECT_FALSE(ed) << "closed with a list, the editor is destroyed";
    EXPECT_EQ(w->cbACH2->Selected(), "ДП-10_1") << "after the main window's rebuild";
    // Frequency and level in turn, in hertz and decibels: the points 1 kHz at -3 and 3 kHz at -1.
    EXPECT_EQ(w->AfcCurve[1], (std::vector<float>{1000, -3, 3000, -1}));
}

TEST_F(Editor, CancelOnClosingWritesNothing)
{
    Open(kTwoProbes);
    ed->btACH[2]->click();
    EditCell(ed->sgACH, 1, 0, "-4");
    // One Cancel covers both kinds of change, the assignment and the edited point.
    Dialogs().AnswerQuestions({false});
    CloseWindow();
    EXPECT_FALSE(ed);
    EXPECT_EQ(FileBytes(Path()), AfcBytes(kTwoProbes));
    EXPECT_EQ(w->cbACH3->Selected(), "Нет");
}

TEST_F(Editor, ANewProbeWithThreePointsCorrectsTheChannelItIsAssignedTo)
{
    // Starts without a file: the section and INIT are first created by the save on closing.
    Open(QString());
    ed->bt_ppPlus->click();
    ASSERT_EQ(ed->sgPP->RowCount(), 1);
    const char* cells[] = {"Щуп", "5", "01.01.2026", "новый"};
    for (int c = 0; c < 4; ++c) EditCell(ed->sgPP, c, 0, cells[c]);
    const char* points[][2] = {{"1", "-3"}, {"2", "-2"}, {"3", "-1"}};
    for (int p = 0; p < 3; ++p) {
        // The button adds the point and the two edits fill it in. The next press leaves a point
        // that is complete, so no check stops the loop.
        ed->bt_achPlus->click();
        EditCell(ed->sgACH, 0, p, points[p][0]);
        EditCell(ed->sgACH, 1, p, points[p][1]);
    }
    // The transducer is not in the file yet, so the key has to come from the cells: Щуп and 5 give
    // Щуп_5.
    ed->btACH[0]->click();
    CloseWindow();
    EXPECT_TRUE(Dialogs().Messages().empty()) << MessageTexts().join('|').toStdString();
    EXPECT_EQ(w->cbACH1->Selected(), "Щуп_5");
    EXPECT_EQ(w->AfcCurve[0], (std::vector<float>{1000, -3, 2000, -2, 3000, -1}));
    EXPECT_EQ(Ini()->ReadSections(), QStringList({"Щуп_5", "INIT"}));
}

TEST_F(Editor, ANewTransducerIsSavedOnLeavingWithoutTheQuestion)
{
    Open(kTwoProbes);
    ed->bt_ppPlus->click();
    // Added after the two existing rows and selected, so the cells below are filled in row 2.
    ASSERT_EQ(ed->sgPP->Row(), 2);
    const char* cells[] = {"Щуп", "5", "01.01.2026", "новый"};
    for (int c = 0; c < 4; ++c) EditCell(ed->sgPP, c, 2, cells[c]);
    ed->sgPP->setCurrentCell(0, 0);
    EXPECT_TRUE(Dialogs().Questions().isEmpty());
    EXPECT_EQ(Ini()->ReadString("Щуп_5", "Comment", ""), "новый");
    EXPECT_EQ(ed->sgPP->RowCount(), 3) << "reloaded from the file";
}

TEST_F(Editor, DeletingATransducerErasesItAndItsChannelButtons)
{
    Open(QString(kTwoProbes).replace("1=Нет", "1=ДП-10_1"));
    // The script holds one answer: the first press is cancelled, and the second meets an empty
    // script and gets OK.
    Dialogs().AnswerQuestions({false});
    ed->bt_ppMin->click();
    EXPECT_EQ(ed->sgPP->RowCount(), 2) << "Cancel keeps it";
    ed->bt_ppMin->click();
    EXPECT_EQ(Dialogs().Questions()[1],
              "ВНИМАНИЕ!\n\nПервичный преобразователь\n" + kProbeDescription + "\n\nбудет удален!!!");
    EXPECT_FALSE(Ini()->SectionExists("ДП-10_1"));
    // Channel 1 was assigned to the deleted transducer; left as it was, it would name a section
    // that is gone.
    EXPECT_EQ(ed->btACH[0]->text(), "Нет");
    ASSERT_EQ(ed->sgPP->RowCount(), 1);
    EXPECT_EQ(ed->sgACH->Cell(1, 0), "10") << "the remaining row is selected with its response";

    ed->bt_ppMin->click();
    EXPECT_EQ(ed->sgPP->RowCount(), 0);
    EXPECT_FALSE(ed->sgPP->isEnabled());
    // Without a selected transducer there is nothing to add a point to.
    EXPECT_FALSE(ed->bt_achPlus->isEnabled());
    EXPECT_EQ(Ini()->ReadSections(), QStringList({"INIT"}));
}

TEST_F(Editor, InsertButtonsPutTheNewEntryBeforeTheSelectedOne)
{
    Open(kTwoProbes);
    ed->sgACH->setCurrentCell(1, 0);
    ed->bt_achEdit->click();
    ASSERT_EQ(ed->sgACH->RowCount(), 3);
    // The new point takes the selected row's place and the old one, 3 kHz, moves down to row 2.
    EXPECT_EQ(ed->sgACH->Row(), 1);
    EXPECT_EQ(ed->sgACH->Cell(0, 1), "");
    EXPECT_EQ(ed->sgACH->Cell(0, 2), "3");
    EXPECT_TRUE(ed->ResponseChanged());

    ed->sgPP->setCurrentCell(1, 0);  // OK to the question: the edited response is saved first
    // Forgets the question about the response, so that the check at the end speaks for the insert
    // button alone.
    Dialogs().Reset();
    ed->bt_ppEdit->click();
    ASSERT_EQ(ed->sgPP->RowCount(), 3);
    EXPECT_EQ(ed->sgPP->Row(), 1);
    EXPECT_EQ(ed->sgPP->Cell(0, 1), "");
    EXPECT_EQ(ed->sgPP->Cell(0, 2), "ТТ");
    EXPECT_EQ(ed->sgACH->RowCount(), 0);
    EXPECT_TRUE(Dialogs().Questions().isEmpty());
    // The first save left INIT, ТТ_7, ДП-10_1; saving ТТ_7 then puts it last, which gives the
    // starting order again.
    EXPECT_EQ(Ini()->ReadSections(), QStringList({"INIT", "ДП-10_1", "ТТ_7"}))
        << "the selected transducer is saved, and so moves to the end";
}

TEST_F(Editor, AResponseWithoutAUnitAsksBeforeItIsSaved)
{
    Open("[q_1]\nType=q\nSN=1\nDate=01.01.2026\nComment=x\nf1=1\na1=2\n[w_2]\nType=w\nSN=2\nDate=01.01.2026\nComment=y\n");
    // Neither section has a db key, and the list shows that as no selection, not as decibels.
    EXPECT_EQ(ed->cbACH->ItemIndex(), -1);
    EditCell(ed->sgACH, 1, 0, "3");
    // The change is to be saved, but saving without a unit is refused, so the stored level stays
    // 2.
    Dialogs().AnswerQuestions({true, false});
    ed->sgPP->setCurrentCell(1, 0);
    ASSERT_EQ(Dialogs().Questions().size(), 2);
    EXPECT_EQ(Dialogs().Questions()[1], "ВНИМАНИЕ!\n\nДля АЧХ первичного преобразователя\nq_1\n\n"
                                        "не задана единица измерения уровня.\nПродолжить?");
    EXPECT_EQ(Ini()->ReadString("q_1", "a1", ""), "2");

    ed->sgPP->setCurrentCell(0, 0);
    ed->cbACH->SetItemIndex(1);
    // Choosing a unit counts as a change of the response even though no point was touched, so
    // leaving the row saves it.
    EXPECT_TRUE(ed->ResponseChanged());
    ed->sgPP->setCurrentCell(1, 0);
    EXPECT_EQ(Ini()->ReadInteger("q_1", "db", -1), 1);
}

TEST_F(Editor, RowsAndPointsTheUserDidNotTouchNeverHoldTheWindow)
{
    // random bytes between brackets and around '=', so that they make rows and points
    QByteArray random;
    // A fixed seed gives the same bytes on every run. The unsigned product wraps around, and the
    // top byte of the state is used.
    uint32_t x = 12345;
    const auto bytes = [&x](int n) {
        QByteArray b;
        // Bytes that have a meaning in the file are drawn again, so the only brackets, equals
        // signs and line ends are the ones put in below.
        while (b.size() < n)
            if (const char c = char((x = x * 1103515245 + 12345) >> 24); !QByteArray("\r\n[]=").contains(c)) b += c;
        return b;
    };
    for (int i = 0; i < 12; ++i) {
        // Names are 0 to 4 bytes long, so i = 0, 5 and 10 each write an empty "[]"; the values are
        // 0, 4 or 8 bytes long.
        random += "[" + bytes(i % 5) + "]\r\n";
        for (const char* key : {"Type", "SN", "Date", "Comment", "f1", "a1", "f2", "a2"})
            random += QByteArray(key) + "=" + bytes(i % 3 * 4) + "\r\n";
    }
    const QByteArray cases[] = {
        random,
        AfcBytes("[a b_1]\nType=a b\nSN=1\n[_]\n[x_2]\nType=x\nSN=2\nDate=31.02.2026\nComment=\n"
                 "f1=abc\na1=\nf2=1\na2=2\n[INIT]\n1=x_2\n"),
    };
    for (const QByteArray& bytes : cases) {
        Dialogs().Reset();
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written raw: WriteAfc() takes text and would convert these bytes.
        f.write(bytes);
        f.close();
        Open(QString());
        ASSERT_GT(ed->sgPP->RowCount(), 1);
        for (int row : {1, 2, 0}) {
            // Limited to the last row, should a case list fewer rows than the walk expects.
            ed->sgPP->setCurrentCell(std::min(row, ed->sgPP->RowCount() - 1), 0);
            // From the last point up, so that points which would fail a check are left one after
            // another; they were not edited and must not hold the user.
            for (int point = ed->sgACH->RowCount() - 1; point >= 0; --point) ed->sgACH->setCurrentCell(point, 1);
        }
        CloseWindow();
        EXPECT_TRUE(Dialogs().Messages().empty()) << MessageTexts().join('|').toStdString();
        EXPECT_TRUE(Dialogs().Questions().isEmpty());
        EXPECT_FALSE(ed) << "the window closed";
        // Visiting rows and closing write nothing, not even a tidied copy of a damaged file.
        EXPECT_EQ(FileBytes(Path()), bytes);
    }
}

TEST_F(Editor, ThePointIsCheckedWhenItsRowIsLeftNotOnTheWayToItsLevel)
{
    Open(kTwoProbes);
    ed->bt_achPlus->click();
    // The row number of the new point, the only one that is incomplete when its row is left.
    const int added = ed->sgACH->Row();
    EditCell(ed->sgACH, 0, added, "5", Qt::Key_Tab);
    EXPECT_EQ(ed->sgACH->Col(), 1) << "Tab went on to the level";
    EditCell(ed->sgACH, 1, added, "");  // the level's editor closed as Tab opened it
    EXPECT_TRUE(Dialogs().Messages().empty()) << MessageTexts().join('|').toStdString();
    // Going to another point is what makes the empty level an error; until then it merely counts
    // as not filled in.
    ed->sgACH->setCurrentCell(0, 0);
    EXPECT_EQ(MessageTexts(), QStringList{kError + "Поле [Уровень] не должно быть пустым"});
    EXPECT_EQ(ed->sgACH->Row(), added) << "the user is taken back to the point";
}

TEST_F(Editor, AnAssignmentAloneAsksNothingOnLeavingARowAndIsWrittenOnClosing)
{
    Open(kTwoProbes);
    ed->btACH[1]->click();
    // The assignment belongs to INIT and to no row, so both moves pass without a question, and it
    // has to stay pending through them.
    ed->sgPP->setCurrentCell(1, 0);
    ed->sgPP->setCurrentCell(0, 0);
    EXPECT_TRUE(Dialogs().Questions().isEmpty());
    EXPECT_EQ(ed->btACH[1]->text(), "ДП-10_1");
    CloseWindow();
    EXPECT_EQ(Dialogs().Questions(), QStringList{"ВНИМАНИЕ!\n\nБыли внесены изменения.\nСохранить?"});
    EXPECT_EQ(Ini()->ReadString("INIT", "2", ""), "ДП-10_1");
}

TEST_F(Editor, DeletingEveryTransducerTakesThemOutOfTheMainWindow)
{
    Open(QString(kTwoProbes).replace("1=Нет", "1=ДП-10_1"));
    ASSERT_FALSE(w->AfcCurve[0].empty());
    // Two presses for two transducers, each answered with OK by default.
    ed->bt_ppMin->click();
    ed->bt_ppMin->click();
    ASSERT_EQ(ed->sgPP->RowCount(), 0);
    CloseWindow();
    // The list is empty here as in the test with the missing file, but this time something was
    // deleted, so the main window is rebuilt all the same.
    EXPECT_EQ(w->cbACH1->count(), 1);
    EXPECT_EQ(w->cbACH1->Selected(), "Нет");
    EXPECT_TRUE(w->AfcCurve[0].empty());
}

TEST_F(Editor, StoredDatesReadUnderEveryLocaleAndOnlyAnEditedDateIsRewritten)
{
    QFile sample(QDir::cleanPath(QStringLiteral(W5_DEMO_DATA_DIR "/../AFC.ini")));  // the sample the build ships
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    // Three orders of day, month and year. The last field is what the grid must show for the fifth
    // of April.
    const struct {
        QChar separator;
        const char* format;
        const char* fifthOfApril;
    } locales[] = {{'.', "dd/MM/yyyy", "05.04.2026"}, {'/', "M/d/yy", "4/5/26"}, {'-', "yyyy/MM/dd", "2026-04-05"}};
    for (const auto& l : locales) {
        Dialogs().Reset();
        formats::SetDateSeparator(l.separator);
        formats::SetShortDateFormat(l.format);
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        Open(QString());
        ASSERT_EQ(ed->sgPP->RowCount(), 3);
        EditCell(ed->sgPP, 3, 1, "Пробник с новой заметкой");
        // Leaving the row saves the new note. The stored date is in another form than two of these
        // locales use, and must be neither refused nor rewritten.
        ed->sgPP->setCurrentCell(2, 0);
        EditCell(ed->sgPP, 2, 2, "2026-04-05");
        EXPECT_EQ(ed->sgPP->Cell(2, 2), l.fifthOfApril) << l.format;
        // The dotted form is read day first under every locale: with M/d/yy it becomes 4/5/26 and
        // not 5/4/26.
        EditCell(ed->sgPP, 2, 2, "05.04.2026");
        EXPECT_EQ(ed->sgPP->Cell(2, 2), l.fifthOfApril) << l.format;
        ed->sgPP->setCurrentCell(0, 0);
        CloseWindow();
        EXPECT_TRUE(Dialogs().Messages().empty()) << l.format << MessageTexts().join('|').toStdString();
        // Both were asked on leaving a row; closing afterwards finds nothing to save and adds
        // none.
        EXPECT_EQ(Dialogs().Questions().size(), 2) << "one question for each changed row";
        const auto ini = Ini();
        // The two saves move the second and then the third transducer to the end, which leaves
        // their order as it was, so indices 1 to 3 are still the three transducers.
        const QString second = ini->ReadSections()[2], third = ini->ReadSections()[3];
        EXPECT_EQ(ini->ReadString(second, "Date", ""), "02.02.2026") << "a note edit leaves the date";
        EXPECT_EQ(ini->ReadString(second, "Comment", ""), "Пробник с новой заметкой");
        // An edited date is stored as the grid shows it, in the form of the current locale.
        EXPECT_EQ(ini->ReadString(third, "Date", ""), l.fifthOfApril);
        EXPECT_EQ(ini->ReadString(ini->ReadSections()[1], "Date", ""), "14.03.2026");
    }
}

namespace {

// More of both than the editor shows: p_0 with 5000 points and a key the editor does not
// know, then p_1 .. p_1199.
struct LargeAfc {
    // Past both bounds, 4096 points and 1000 transducers, so 904 points and 200 transducers stay
    // out of sight.
    static constexpr int kPoints = 5000, kTransducers = 1200;
    // Point numbers begin at 1, so the default 0 changes none. The other levels run through 0 to
    // -96 and repeat every 97 points, so a point moved by one place would be noticed.
    static QString Points(int from, int to, int changed = 0)
    {
        QString text;
        for (int n = from; n <= to; ++n)
            text += QString("f%1=%1.25\na%1=%2\n").arg(n).arg(n == changed ? QString("-5") : QString::number(-n % 97));
        return text;
    }
    static QString Head(const QString& comment)
    {
        return "[p_0]\nType=p\nSN=0\nDate=14.03.2026\nComment=" + comment + "\ndb=0\n";
    }
    static QString Others()
    {
        QString text;
        for (int i = 1; i < kTransducers; ++i) text += QString("[p_%1]\nType=p\nSN=%1\nComment=датчик %1\n").arg(i);
        return text;
    }
    // The unknown key stands before the points here and after them in Saved().
    static QString Text() { return Head("большой") + "Owner=лаб. 3\n" + Points(1, kPoints) + "\n" + Others(); }
    // after a save: p_0 moved to the end, its unknown key after its points
    static QString Saved(const QString& comment, int changedPoint)
    {
        return Others() + "\n" + Head(comment) + Points(1, kPoints, changedPoint) + "Owner=лаб. 3\n";
    }
};

} // namespace

TEST_F(Editor, AFileWithMoreThanTheEditorShowsSaysSo)
{
    Open(LargeAfc::Text());
    EXPECT_EQ(ed->sgPP->RowCount(), afc::kMaxTransducers);
    EXPECT_EQ(ed->sgACH->RowCount(), afc::kMaxPoints);
    // The messages come in this order and no others. The bounds are spelled out in the texts, so a
    // change of the constants has to be made here as well.
    EXPECT_EQ(MessageTexts(), QStringList({
        "ВНИМАНИЕ!\n\nВ файле AFC.ini больше 1000 первичных преобразователей.\n"
        "Показаны первые 1000, остальные остаются в файле\nбез изменений.",
        "ВНИМАНИЕ!\n\nАЧХ первичного преобразователя\np_0\n\nсодержит больше 4096 точек.\n"
        "Показаны первые 4096. Остальные остаются в файле\nбез изменений и при сохранении записываются\n"
        "вслед за показанными.",
    }));
}

TEST_F(Editor, SavingKeepsEveryPointAndTransducerThatTheEditorDoesNotShow)
{
    const struct {
        const char* how;
        bool closing;  // saved on closing, else on leaving the row
        int point;     // the shown point whose level is edited, 0 for none
    } cases[] = {{"a point edited, the row left", false, 2}, {"the note edited, the window closed", true, 0}};
    for (const auto& c : cases) {
        Open(LargeAfc::Text());
        // Points count from 1 and rows from 0: point 2 is row 1.
        if (c.point) EditCell(ed->sgACH, 1, c.point - 1, "-5");
        EditCell(ed->sgPP, 3, 0, "изменен");
        if (c.closing) CloseWindow();
        else ed->sgPP->setCurrentCell(1, 0);
        const QByteArray bytes = FileBytes(Path());
        if (!c.closing) {
            // The whole file, byte for byte: the edited section last, with the points past 4096
            // behind the shown ones.
            EXPECT_EQ(bytes, AfcBytes(LargeAfc::Saved("изменен", c.point))) << c.how;
        }
        // closing also writes the other rows' identities and the assignment: p_0 as a whole
        EXPECT_TRUE(bytes.contains(AfcBytes(LargeAfc::Saved("изменен", c.point).section("\n\n", -1)))) << c.how;
        const auto ini = Ini();
        // Covers p_1000 to p_1199 too, which the list never showed.
        for (int i = 1; i < LargeAfc::kTransducers; ++i)
            ASSERT_EQ(ini->ReadString(QString("p_%1").arg(i), "Comment", ""), QString("датчик %1").arg(i)) << c.how;
        // The next case opens its own editor, so this one must be closed first.
        if (!c.closing) CloseWindow();
    }
}

TEST_F(Editor, RenamingOntoATransducerPastTheListAsksBeforeReplacingIt)
{
    QString text = "[p_0]\nType=p\nSN=0\nDate=14.03.2026\nComment=первый\ndb=0\nf1=1\na1=0\n";
    // With p_0 that makes kMaxTransducers + 1 sections, so p_1000 is the only one missing from the
    // list.
    for (int i = 1; i <= afc::kMaxTransducers; ++i) text += QString("[p_%1]\nType=p\nSN=%1\n").arg(i);
    Open(text);
    const QString hidden = "ВНИМАНИЕ!\n\nПервичный преобразователь\np_1000\n\nуже есть в файле AFC.ini, "
                           "но не показан в списке.\nЗаменить?";
    // Number 1000 turns p_0 into p_1000, a key that no shown row has; only a look into the file
    // can find the clash.
    EditCell(ed->sgPP, 1, 0, "1000");
    Dialogs().AnswerQuestions({true, false});
    ed->sgPP->setCurrentCell(1, 0);
    ASSERT_EQ(Dialogs().Questions().size(), 2);
    EXPECT_EQ(Dialogs().Questions()[1], hidden);
    EXPECT_EQ(FileBytes(Path()), AfcBytes(text)) << "refused on leaving the row: nothing written";
    EXPECT_EQ(ed->sgPP->Cell(1, 0), "0") << "and the edit is discarded";

    ed->sgPP->setCurrentCell(0, 0);
    EditCell(ed->sgPP, 1, 0, "1000");
    Dialogs().AnswerQuestions({true, false});
    CloseWindow();
    // The dialogs were not reset, so this counts two questions from leaving the row and two from
    // closing.
    EXPECT_EQ(Dialogs().Questions().size(), 4);
    EXPECT_EQ(Dialogs().Questions().back(), hidden);
    // On leaving a row a refusal drops the edit and lets the user go on; on closing it keeps both
    // the window and the edit.
    EXPECT_TRUE(ed && ed->isVisible()) << "refused on closing: the window stays open";
    EXPECT_EQ(FileBytes(Path()), AfcBytes(text));
}

TEST_F(Editor, DeletingARenamedRowLeavesTheTransducerItsNewKeyNames)
{
    Open(kTwoProbes);
    EditCell(ed->sgPP, 0, 1, "ДП-10");
    EditCell(ed->sgPP, 1, 1, "1");
    // Pressed while the rename is still unsaved. The row's new key belongs to another transducer,
    // so the deletion has to go by the key under which the row was stored.
    ed->bt_ppMin->click();
    const auto ini = Ini();
    EXPECT_FALSE(ini->SectionExists("ТТ_7")) << "what the row was stored as goes";
    EXPECT_EQ(ini->ReadString("ДП-10_1", "Comment", ""), "пробник");
}

TEST_F(Editor, AFailedWriteOfTheDatabaseSaysSoOnceAndLeavesTheFile)
{
    const struct {
        const char* how;
        bool closing;  // saved on closing with OK, else on leaving the row
    } cases[] = {{"the row left", false}, {"the window closed", true}};
    for (const auto& c : cases) {
        Dialogs().Reset();
        Open(kTwoProbes);
        EditCell(ed->sgPP, 3, 0, "изменен");
        // The failure comes before AFC.ini itself is touched, which is why its bytes must be the
        // old ones.
        safewrite_test::FailAt(1);  // the temporary file beside "AFC.ini" is refused
        if (c.closing) {
            CloseWindow();
        } else {
            ed->sgPP->setCurrentCell(1, 0);
            QCoreApplication::processEvents();
        }
        // Lifted before the window is closed in the first case, so that closing does not meet the
        // same failure.
        safewrite_test::Reset();
        EXPECT_EQ(FileBytes(Path()), AfcBytes(kTwoProbes)) << c.how;
        // Only messages with the write error's caption and the file's name are counted: one failed
        // save must not be reported by several callers.
        int failures = 0;
        for (const ShownMessage& m : Dialogs().Messages())
            if (m.Caption == "ОШИБКА ЗАПИСИ" && m.Text.contains("AFC.ini")) ++failures;
        EXPECT_EQ(failures, 1) << c.how;
        if (!c.closing) CloseWindow();
    }
}
