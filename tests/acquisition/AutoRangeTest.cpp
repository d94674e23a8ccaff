// Automatic input ranging inside the acquisition pass.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <limits>

#include "acquisition/AutoRange.h"
#include "app/ProgramDir.h"
#include "platform/StepButton.h"
#include "tests/acquisition/DemoFrames.h"

namespace {

// Puts a single negative spike of the full peak at sample 500 and a tenth of it everywhere else,
// so the ranging has to find the peak by magnitude.
void WritePeak(float peak)
{
    WriteChannelFrames(DataDir, 0, 1000, [peak](int, int, int k) {
        return k == 500 ? -peak : peak * 0.1f;
    });
}

} // namespace

TEST(AutoRange, RelDiffDecidesWhetherTheRangeMoves)
{
    // The difference is taken relative to the smaller value: 0.1 / 0.1 = 1 whichever argument
    // comes first.
    EXPECT_DOUBLE_EQ(RelDiff(0.2, 0.1), 1.0);
    EXPECT_DOUBLE_EQ(RelDiff(0.1, 0.2), 1.0);
    EXPECT_DOUBLE_EQ(RelDiff(0.1, 0.1), 0.0);
    EXPECT_TRUE(AruChanges(0.2, 0.1));
    // 0.02 / 0.08 = 0.25 is too small a change to move the range.
    EXPECT_FALSE(AruChanges(0.1, 0.08));
}

// The step must lie strictly above the quarter: 8 / 4 = 2 is itself a step, yet 5 is expected, and
// 40 / 4 = 10 gives 20.
TEST(AutoRange, ScaleIsTheNext125StepAboveAQuarterOfThePeak)
{
    struct Case {
        double Peak;
        double Scale;
    };
    // A silent frame takes the most sensitive range, as the tiniest peaks do.
    for (const Case c : {Case{0.3, 0.1}, Case{0.0001, 0.001}, Case{0, 0.001}, Case{8, 5},
                         Case{40, 20}, Case{0.6, 0.2}}) {
        SCOPED_TRACE(c.Peak);
        EXPECT_NEAR(AruScale(c.Peak), c.Scale, c.Scale * 1e-12);
    }
    // Non-finite samples are skipped and the sign is dropped, which leaves 0.7.
    const float broken[] = {0.5f, std::numeric_limits<float>::infinity(), -0.7f,
                            std::numeric_limits<float>::quiet_NaN()};
    EXPECT_DOUBLE_EQ(AruPeak(broken, 4), 0.7f);
}

TEST(AutoRange, APassFitsThePeakOnThe125SeriesAndShowsTheRange)
{
    WindowFixture w;
    StartDemo(w, false);
    w->cbARU->setChecked(true);
    EXPECT_FALSE(w->btYU->isEnabled());

    WritePeak(0.3f);
    w->btRunClick(nullptr);
    EXPECT_NEAR(w->ScaleV[0], 0.1, 1e-12);
    EXPECT_EQ(w->edYU->text(), "400 мВ");

    WritePeak(0.0001f);
    w->btRunClick(nullptr);
    EXPECT_NEAR(w->ScaleV[0], 0.001, 1e-12);
    EXPECT_EQ(w->edYU->text(), "4 мВ");
    EXPECT_EQ(w->DynY[0], "4 мВ");

    // Within half of the present scale nothing moves.
    w->ScaleV[0] = 0.0008;
    // (0.001 - 0.0008) / 0.0008 = 0.25, so the hand-set scale survives the pass.
    w->btRunClick(nullptr);
    EXPECT_DOUBLE_EQ(w->ScaleV[0], 0.0008);
    EXPECT_EQ(w->edYU->text(), "4 мВ");
}
