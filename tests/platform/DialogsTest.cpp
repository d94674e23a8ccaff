/*
 * Checks the dialog helpers at two levels. The filter and extension functions are plain text
 * functions and are called directly, the file dialog runs against FakeDialogs, which hands out
 * prepared answers and records requests, and the message boxes are real Qt ones. The QtDialogs
 * fixture takes the fake backend out for a test and puts it back afterwards. A real box blocks its
 * caller, so AnswerNextBox has to be called before the box is opened.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "platform/Dialogs.h"
#include "tests/common/FakeDialogs.h"

namespace {

TEST(Dialogs, FilterInQtForm)
{
    // The filter is a row of label and mask pairs. A label that already shows its mask is kept as
    // it is, one without gets it in brackets, and semicolons between masks become spaces.
    struct Case {
        const char* filter;
        const char* qt;
    } const cases[] = {
        {"Сигналы (*.sigs)|*.sigs", "Сигналы (*.sigs)"},
        {"Параметры|*.prms|Все файлы (*.*)|*.*", "Параметры (*.prms);;Все файлы (*.*)"},
        {"Модули|*.w5.dll;*.w5.ex.dll", "Модули (*.w5.dll *.w5.ex.dll)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dialogs::QtFilter(c.filter), c.qt) << c.filter;
}

TEST(Dialogs, DefaultExtensionIsAddedToANameWithout)
{
    // The extension may come as "*.sigs", ".prms" or "sigs". A dot in a folder name does not count
    // as an extension, and an empty name stays empty instead of turning into ".sigs".
    struct Case {
        const char* name;
        const char* ext;
        const char* result;
    } const cases[] = {
        {"/d/set", "*.sigs", "/d/set.sigs"},
        {"/d/set", "sigs", "/d/set.sigs"},
        {"/d/set.txt", "sigs", "/d/set.txt"},
        {"/d.x/set", ".prms", "/d.x/set.prms"},
        {"/d/set", "", "/d/set"},
        {"", "sigs", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dialogs::WithDefaultExt(c.name, c.ext), c.result) << c.name;
}

// The kind picked in the save dialog gives the extension of a name typed without one.
TEST(Dialogs, PickedFilterGivesItsExtension)
{
    EXPECT_EQ(dialogs::FilterExtension(QString::fromUtf8("Сигналы (*.txt)")), "txt");
    EXPECT_EQ(dialogs::FilterExtension(QString::fromUtf8("Изображение (*.png)")), "png");
    // Two masks leave the choice open and *.* names no extension, so neither gives one to add.
    EXPECT_EQ(dialogs::FilterExtension("Sets (*.sigs *.prms)"), "");
    EXPECT_EQ(dialogs::FilterExtension("All (*.*)"), "");
    EXPECT_EQ(dialogs::FilterExtension(""), "");
}

TEST(Dialogs, FileDialogAsksTheBackendAndKeepsTheChoice)
{
    FakeDialogs& fake = FakeDialogs::Instance();
    fake.Reset();
    TFileDialog dlg(true, "Сигналы (*.sigs)|*.sigs", "*.sigs");
    dlg.FileName = "first";
    // Answers are used in order: the first Execute gets a name, the second an empty one, which
    // means cancelled.
    fake.AnswerFileNames({"/tmp/set", ""});
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "/tmp/set.sigs");
    EXPECT_FALSE(dlg.Execute());  // cancelled: the name stays
    EXPECT_EQ(dlg.FileName, "/tmp/set.sigs");
    const auto requests = fake.FileRequests();
    // The cancelled call reached the backend too.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].FileName, "first");
    // The request still has the '|' form, so the dialog passes its filter on without turning it
    // into Qt's form.
    EXPECT_EQ(requests[0].Filter, "Сигналы (*.sigs)|*.sigs");
    fake.Reset();
}

// The real message boxes: a timer inspects the modal box and answers it.

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool onTop = false;
    QString text;
    bool seen = false;
};

// Answers the next modal box with `answer`, noting what it looked like.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton answer)
{
    // The timer is on the heap because it has to outlive this function. It keeps a reference to
    // seen, so the caller's variable must last until the box is answered.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box is up yet, so the next tick looks again.
        if (!box) return;
        // The look is noted before the click, because the click closes the box.
        seen = {box->icon(), box->standardButtons(),
                box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), box->text(), true};
        // The answer must be one of the box's own buttons, since button() returns null for others.
        box->button(answer)->click();
        // The timer is still inside its own signal here, so it cannot be deleted on the spot.
        poll->deleteLater();
    });
    poll->start(5);
}

class QtDialogs : public ::testing::Test {
protected:
    // A null backend selects the real Qt boxes.
    void SetUp() override { dialogs::SetBackend(nullptr); }
    void TearDown() override { dialogs::SetBackend(&FakeDialogs::Instance()); }
};

TEST_F(QtDialogs, ErrorBoxHasTheErrorIconAndStaysOnTopWhenAsked)
{
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    dialogs::ShowError("Файл не найден", "Ошибка", true);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(seen.onTop);
    EXPECT_EQ(seen.text, "Файл не найден");
}

TEST_F(QtDialogs, QuestionFromAWorkerThreadIsAskedOnTheUiThread)
{
    for (const auto answer : {QMessageBox::Ok, QMessageBox::Cancel}) {
        SeenBox seen;
        AnswerNextBox(seen, answer);
        // -1 stands for no answer yet. The worker waits while the box runs on this thread, so this
        // thread has to keep handling events until the result arrives. Joining straight away would
        // leave both threads waiting for each other.
        std::atomic<int> result{-1};
        std::thread worker([&] { result = dialogs::Ask("Заменить?") ? 1 : 0; });
        while (result == -1) QApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
        EXPECT_EQ(result, answer == QMessageBox::Ok ? 1 : 0);
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_FALSE(seen.onTop);
    }
}

} // namespace
