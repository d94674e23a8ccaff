// The file buttons "Сохранить" and "Загрузить": the dialogs, then the request to the
// save or load worker, which is created on the first request.
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/MainWindow.h"
#include "files/FileNames.h"
#include "files/Workers.h"
#include "platform/Timer.h"

void TfrmOsc::btSaveSigClick(QObject*)
{
    const QString scale = SpecMode == 0 ? edYU->text() : edY->text();
    dlgSD.FileName = ProposedFileName(Drv.IdText, scale, edScaleX->text());
    if (!dlgSD.Execute()) return;
    SaveBusy = true;
    GroupBox1->setTitle(QStringLiteral("Запись в файл..."));
    pbSL->show();
    if (!thSave) thSave = std::make_unique<TthSave>(*this);
}

void TfrmOsc::btOpenSigClick(QObject*)
{
    if (dlgOD.Execute()) StartLoad();
}

void TfrmOsc::StartLoad()
{
    LoadBusy = true;
    Active = true;
    tmRun->SetEnabled(true);
    btRun->setEnabled(true);
    GroupBox1->setTitle(QStringLiteral("Открытие файла..."));
    pbSL->show();
    if (!thOpen) thOpen = std::make_unique<TthOpen>(*this);
}

void TfrmOsc::StopFileWorkers()
{
    if (thSave) thSave->Stop();
    if (thOpen) thOpen->Stop();
}
