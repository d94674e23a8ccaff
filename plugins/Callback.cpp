// HostCallback: what a module of extended functionality may ask of the main window.
#include <QCheckBox>
#include <QLineEdit>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "plugins/Host.h"
#include "plugins/Records.h"

namespace {

// The link is tested first: without a connection the answer is -1 whatever Active holds.
int32_t SessionState(const TfrmOsc& f)
{
    if (!f.Connected) return -1;
    return f.Active ? 1 : 0;
}

// Copies texts and indices as the controls show them and parses nothing; FillRecord turns the
// texts into numbers.
THostState ReadState(const TfrmOsc& f)
{
    THostState s;
    s.State = SessionState(f);
    s.ChannelCount = f.nKan;
    s.MainChannel = f.SelKan;
    // ChannelOn has four elements, so kMaxKan must not exceed 4.
    for (int i = 0; i < kMaxKan; ++i) s.ChannelOn[i] = f.KanOn[i] != 0;
    s.BandText = f.cbBand->Selected();
    s.TimeText = f.edTime->text();
    s.InputText = f.edYU->text();
    s.Spec = f.cb_Spec->ItemIndex();
    s.ScaleYText = f.edY->text();
    s.Cont = f.cbCont->isChecked();
    s.ScaleXText = f.edScaleX->text();
    s.SXText = f.edSX->text();
    s.SSText = f.edSS->text();
    s.ARU = f.cbARU->isChecked();
    s.AuScale = f.cbAuScale->isChecked();
    s.ACH = f.swACH->isChecked();
    s.Math = f.cbMath->ItemIndex();
    return s;
}

// The argument is both request and answer: 1 or 5 asks for mode 2 and -3 for mode 0, so no request
// selects mode 1.
int32_t SetFFT(TfrmOsc& f, int32_t& value)
{
    const int32_t mode = RequestedFFTMode(value);
    if (mode != f.cb_Spec->ItemIndex()) f.cb_Spec->SetItemIndex(mode);
    // Read back from the selector, so the module learns the index actually shown and not the one
    // requested.
    value = f.cb_Spec->ItemIndex();
    return value;
}

int32_t Answer(int32_t code, void* arg)
{
    // Checked before the code, since both handlers dereference the window and the argument.
    if (!frmOsc || !arg) return -1;
    switch (code) {
    case hcGetState:
        FillRecord(*static_cast<TMDEMO*>(arg), ReadState(*frmOsc));
        return 1;
    case hcSetFFT:
        return SetFFT(*frmOsc, *static_cast<int32_t*>(arg));
    default:
        return -1;
    }
}

} // namespace

int32_t W5_CALL HostCallback(int32_t code, void* arg)
{
    // Nothing may unwind into the module: what a handler throws is shown here, as the
    // message loop would show it.
    try {
        return Answer(code, arg);
    } catch (...) {
        ShowException(std::current_exception());
        return -1;
    }
}
