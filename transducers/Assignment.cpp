// The main window's side of the transducer database: the channel selectors, the
// correction curves rebuilt from AFC.ini, the correction switch and the editor button.
#include <QCheckBox>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "transducers/Editor.h"
#include "transducers/Rebuild.h"

namespace {

// Keeps the loading mark set for exactly the rebuild, whatever ends it.
struct LoadingMark {
    explicit LoadingMark(bool& mark) : mark(mark) { mark = true; }
    ~LoadingMark() { mark = false; }
    bool& mark;
};

} // namespace

void TfrmOsc::btLoadACHClick()
{
    LoadingMark loading(AfcLoading);
    const TIniFile ini(afc::FilePath());
    afc::Rebuild(ini, cbACH, AfcCurve);
}

void TfrmOsc::cbACH1Change(QObject* Sender)
{
    const auto it = std::find(cbACH.begin(), cbACH.end(), Sender);
    if (it == cbACH.end() || AfcLoading || (*it)->ItemIndex() < 0) return;
    {
        TIniFile ini(afc::FilePath());
        afc::WriteAssignment(ini, int(it - cbACH.begin()) + 1, (*it)->Selected());
        if (ini.WriteFailed())
            dialogs::ShowError(QStringLiteral("Не удалось записать файл:\n") + ini.FileName(),
                               QStringLiteral("ОШИБКА ЗАПИСИ"));
    }
    btLoadACHClick();
}

void TfrmOsc::swACHSwitch() { Rescale = true; }

void TfrmOsc::btACHClick()
{
    // A second editor on the same file would overwrite the first one's saves.
    if (frmACH && frmACH->isVisible()) {
        frmACH->raise();
        frmACH->activateWindow();
        return;
    }
    delete frmACH;  // one closed with an empty list is only hidden
    frmACH = new TfrmACH(this, this);
    frmACH->show();
}
