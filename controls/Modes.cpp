// The band, spectrum-mode, math, continuous-run and interface selectors.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <QLabel>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/RadioGroup.h"
#include "platform/StepButton.h"

namespace {

constexpr int kTimeMode = 0;
constexpr int kInstrumentSpectrum = 1;
constexpr int kComputerSpectrum = 2;

const char* const kBandWords[] = {"FULL", "B400", "B200", "B20"};

// The vertical-scale field of the mode now shown: the channel's own text with
// independent scales, else the last text of that mode.
void LoadScaleField(TfrmOsc& f, bool spectrum)
{
    const int k = f.SelKan;
    QLineEdit* field = spectrum ? f.edY : f.edYU;
    QString& last = spectrum ? f.LastScaleF : f.LastScaleT;
    const QString& own = spectrum ? f.DynF[k] : f.DynY[k];
    field->setText(f.cbAuScale->isChecked() || last.isEmpty() ? own : last);
    last = field->text();
}

bool InstrumentSpectrum(const TfrmOsc& f) { return !f.UseDemo && f.Drv.HasLink() && f.Drv.Spectrum; }

} // namespace

void TfrmOsc::cbBandChange()
{
    const int index = cbBand->ItemIndex();
    if (index >= 0 && index < static_cast<int>(std::size(kBandWords)))
        Drv.SendText(QStringLiteral(":CHAN1:BAND ") + QLatin1String(kBandWords[index]));
    MathReset = true;
}

void TfrmOsc::cb_SpecChange()
{
    const int index = cb_Spec->ItemIndex();
    if (index < 0) return;
    // The instrument's spectrum is offered only by an instrument that computes one: else
    // its choice gives the computer's, and the selection made here runs this handler for
    // that entry.
    if (index == kInstrumentSpectrum && !InstrumentSpectrum(*this)) {
        cb_Spec->SetItemIndex(kComputerSpectrum);
        return;
    }
    MathReset = true;
    // A reading in volts and seconds means nothing over a spectrum, and the reverse.
    LbVizir->hide();
    const bool spectrum = index != kTimeMode;
    if (SelKan >= 0) LoadScaleField(*this, spectrum);
    if (SpecMode == kInstrumentSpectrum && index != kInstrumentSpectrum)
        Drv.SendText(QStringLiteral(":CALCulate:MATH%1:STATE OFF").arg(SelKan + 1));
    if (SpecMode != kInstrumentSpectrum && index == kInstrumentSpectrum)
        Drv.SendText(QStringLiteral(":CALCulate:MATH%1:STATE ON").arg(SelKan + 1));
    SpecMode = index;
    pcTrig->setEnabled(!spectrum);
    btY->setVisible(spectrum);
    Rescale = true;
    if (Drv.HasLink()) btTimeMouseDown(btTime, Qt::MiddleButton);
    cbARUSwitch();
}

void TfrmOsc::cbMathChange()
{
    if (cbMath->ItemIndex() == MathMode) return;
    MathMode = cbMath->ItemIndex();
    MathReset = true;
}

void TfrmOsc::cbContSwitch()
{
    btTimeMouseDown(btTime, Qt::MiddleButton);
    Drv.SendText(cbCont->isChecked() ? QStringLiteral(":RUN;*OPC?") : QStringLiteral(":SING;*OPC?"));
}

void TfrmOsc::rgIfaceChange()
{
    const int index = rgIface->ItemIndex();
    edIPadr->setVisible(index == 0);
    edUSB->setVisible(index == 1);
    edGPIB->setVisible(index == 2);
}
