// HostCallback on the real main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "platform/ComboBox.h"
#include "plugins/Host.h"
#include "tests/plugins/ModuleFolder.h"

namespace {

TEST(HostCallback, SetFFTMapsEveryValueToOffOrTheComputersSpectrum)
{
    ModuleWindow w({});
    w->cb_Spec->SetItemIndex(0);
    QSignalSpy changes(w->cb_Spec, &TComboBox::Change);
    // The steps run in order on one window, and Changes is the running total. Value 1 selects
    // index 2, 7 maps to 2 again without a signal, and -5 returns to 0 as the second change. Index
    // 1 is never chosen this way.
    const struct { int32_t Value; int32_t Mode; int Changes; } steps[] = {
        {0, 0, 0}, {-5, 0, 0}, {1, 2, 1}, {7, 2, 1}, {-5, 0, 2}};
    for (const auto& s : steps) {
        int32_t value = s.Value;
        EXPECT_EQ(HostCallback(hcSetFFT, &value), s.Mode) << s.Value;
        // The mode is also written back into the argument: 7 comes back as 2.
        EXPECT_EQ(value, s.Mode);
        EXPECT_EQ(w->cb_Spec->ItemIndex(), s.Mode);
        EXPECT_EQ(changes.count(), s.Changes) << s.Value;
    }
}

TEST(HostCallback, GetStateWhileNotLinkedReadsTheControls)
{
    ModuleWindow w({});
    TMDEMO r{};
    EXPECT_EQ(HostCallback(hcGetState, &r), 1);
    // State is -1 without a link, 0 when linked but stopped, and 1 when Active is set as well.
    EXPECT_EQ(r.State, -1);
    EXPECT_EQ(r.ChannelCount, 2);
    EXPECT_EQ(r.MainChannel, w->SelKan);
    EXPECT_EQ(r.ChannelOn[0], w->KanOn[0]);
    EXPECT_STREQ(r.BandText, "FULL");
    // "FULL" has no number of its own and is reported as -1; "20МГц" below becomes 20e6.
    EXPECT_EQ(r.Band, -1.0);
    EXPECT_EQ(QString::fromLatin1(r.ScaleXText).size(), w->edScaleX->text().size());
    EXPECT_DOUBLE_EQ(r.Time, 0.02);  // "20 мс" as designed
    EXPECT_EQ(r.Spec, w->cb_Spec->ItemIndex());
    EXPECT_EQ(r.Math, w->cbMath->ItemIndex());

    w->cbBand->SetItemIndex(w->cbBand->findText("20МГц"));
    w->cbARU->setChecked(!w->cbARU->isChecked());
    w->Connected = true;
    HostCallback(hcGetState, &r);
    EXPECT_EQ(r.State, 0);
    EXPECT_DOUBLE_EQ(r.Band, 20e6);
    EXPECT_EQ(r.ARU, w->cbARU->isChecked() ? 1 : 0);
    w->Active = true;
    HostCallback(hcGetState, &r);
    EXPECT_EQ(r.State, 1);
    w->Connected = false;
    w->Active = false;
    // The strings filled in by the callback are the caller's to release, once, after the last use
    // of the record.
    for (TW5Str* f : {&r.BandText, &r.InputText, &r.TimeText, &r.ScaleYText, &r.ScaleXText,
                      &r.SXText, &r.SSText})
        w5rt_StrRelease(f);
}

TEST(HostCallback, UnknownCodesAndMissingRecordsAnswerMinusOne)
{
    ModuleWindow w({"alpha.w5.dll"});
    w->cb_Spec->SetItemIndex(0);
    // 2 would be an acceptable value for hcSetFFT, so finding it and the index unchanged shows
    // that an unknown code does nothing.
    int32_t value = 2;
    for (int32_t code : {0, 4, 9, 16, 18, -1}) {
        EXPECT_EQ(HostCallback(code, &value), -1) << code;
        EXPECT_EQ(value, 2);
    }
    EXPECT_EQ(HostCallback(hcGetState, nullptr), -1);
    EXPECT_EQ(HostCallback(hcSetFFT, nullptr), -1);
    EXPECT_EQ(w->cb_Spec->ItemIndex(), 0);

    // And a module answers -1 to codes that it does not know.
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    for (int32_t code : {0, 4, 8, 17}) EXPECT_EQ(w->dllF.Exec(code, &value), -1) << code;
}

} // namespace
