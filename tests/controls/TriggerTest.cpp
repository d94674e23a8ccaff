// The trigger level, its line, the "50%" button and the source switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QImage>
#include <QTest>
#include <utility>

#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/StepButton.h"
#include "tests/controls/Started.h"

namespace {

int PlotRows(WindowFixture& w) { return PlotHeight(*w->SigT[0]); }

// The rows of the plot that the trigger line paints, first to last.
std::pair<int, int> StrokeRows(WindowFixture& w)
{
    QImage shot(w->Im->size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's background, so on the transparent image only
    // painted pixels have alpha. Rendering at the line's own position makes the image rows the
    // plot's rows. If nothing is painted, the result is {-1, -1}.
    w->LineTrigA->render(&shot, w->LineTrigA->pos(), QRegion(), QWidget::DrawChildren);
    int first = -1, last = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qAlpha(shot.pixel(x, y)) != 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

} // namespace

TEST(Trigger, LevelTextAndLineRowFollowTheBarAndTheReference)
{
    // The row is level / 1000 + (ref - 50) / 100 of the plot height: level 250 with reference 60
    // gives 0.25 + 0.10 = 7/20. The text follows the level alone, (500 - level) / 500 of the 1 V
    // scale, so 250 reads 500 mV at either reference.
    struct Case {
        int level, ref;
        const char* text;
        int rowTimes20;  // the line's row in twentieths of the plot height
    } cases[] = {
        {500, 50, "0 В", 10},
        {250, 50, "500 мВ", 5},
        {250, 60, "500 мВ", 7},
        {1000, 50, "-1 В", 20},
    };
    WindowFixture w(WithDemoData);
    Start(w);
    w->edYU->setText("1 В");
    w->btYUMouseDown(w->btYU, Qt::MiddleButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 1000 + c.ref);
        w->tbRef1->setValue(c.ref);
        w->tbTrig->setValue(c.level);
        // Called directly because the third case repeats level 250, and setting a Qt slider to the
        // value it already has signals no change.
        w->tbTrigChange(nullptr);
        EXPECT_EQ(w->lbTrig->text(), QString::fromUtf8(c.text));
        // The stroke starts on the level's row, whatever the widget round it.
        const int row = c.rowTimes20 * PlotRows(w) / 20;
        EXPECT_EQ(StrokeRows(w), std::make_pair(row, row + 1));
        EXPECT_FALSE(w->LineTrigA->isHidden());
    }
}

TEST(Trigger, CentringGivesTheMiddleAndZeroVolts)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->tbTrig->setValue(137);
    QTest::mouseClick(w->btTrig, Qt::LeftButton);
    EXPECT_EQ(w->tbTrig->value(), 500);
    EXPECT_EQ(w->lbTrig->text(), "0 В");
}

TEST(Trigger, LineHidesInSpectrumModeAndComesBackWithTheNextLevel)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->btRunClick(nullptr);
    EXPECT_FALSE(w->LineTrigA->isHidden());
    w->cb_Spec->SetItemIndex(2);
    w->btRunClick(nullptr);
    EXPECT_TRUE(w->LineTrigA->isHidden());
    w->cb_Spec->SetItemIndex(0);
    // No run pass follows the return to index 0: the new level alone has to bring the line back.
    w->tbTrig->setValue(300);
    EXPECT_FALSE(w->LineTrigA->isHidden());
    EXPECT_EQ(StrokeRows(w).first, 300 * PlotRows(w) / 1000);
}

TEST(Trigger, ScaleStepRecomputesTheLevel)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->tbTrig->setValue(250);
    w->edYU->setText("1 В");
    w->btYUMouseDown(w->btYU, Qt::RightButton);  // 2 В
    // Level 250 lies half a scale above the middle, (500 - 250) / 500, so the step from 1 V to 2 V
    // moves the text from 500 mV to 1 V with the bar untouched.
    EXPECT_EQ(w->lbTrig->text(), "1 В");
}

TEST(Trigger, SourceSwitchSendsExternalOrTheSelectedChannel)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->cbKan->SetItemIndex(1);
    // Drops whatever the setup and the channel choice sent, since the whole list is compared
    // below. Index 1 in the selector is channel 2, hence CH2.
    SentCommands().clear();
    w->swTrig->setChecked(true);
    w->swTrig->setChecked(false);
    EXPECT_EQ(SentCommands(), (QStringList{"TRIG:A:SOURCE EXT", "TRIG:A:SOURCE CH2"}));
}
