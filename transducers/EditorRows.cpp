// The editor's transducer list: loading, leaving a row with its question, saving, the
// transducer buttons and closing.
#include <QPushButton>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "transducers/Editor.h"
#include "transducers/StringGrid.h"

namespace {

const QString kAttention = QStringLiteral("ВНИМАНИЕ!\n\n");

} // namespace

// A row outside the list, such as -1 for no selection, gives an identity of empty texts.
afc::Identity TfrmACH::RowIdentity(int row) const
{
    if (row < 0 || row >= sgPP->RowCount()) return {};
    return {sgPP->Cell(0, row), sgPP->Cell(1, row), sgPP->Cell(2, row), sgPP->Cell(3, row)};
}

// Built from the texts now in the grid, so after a rename it differs from OldKey(), under which
// the row is still stored.
QString TfrmACH::RowKey(int row) const
{
    const afc::Identity id = RowIdentity(row);
    return afc::Key(id.Type, id.SN);
}

// ---- showing and reloading

void TfrmACH::FormShow() { LoadList(false); }

void TfrmACH::LoadList(bool reload)
{
    if (!ini_) ini_ = std::make_unique<TIniFile>(afc::FilePath());
    const int before = sgPP->Row();
    const afc::Listing listing = afc::ListTransducers(*ini_, true);
    {
        Own own(*this);
        sgPP->setRowCount(0);
        sgPP->setRowCount(int(listing.Identities.size()));
        for (int row = 0; row < sgPP->RowCount(); ++row) {
            const afc::Identity& id = listing.Identities[size_t(row)];
            const QString cells[] = {id.Type, id.SN, id.Date, id.Comment};
            for (int c = 0; c < 4; ++c) sgPP->SetCell(c, row, cells[c]);
        }
    }
    if (listing.Cut && !reload)
        dialogs::ShowConfirmation(kAttention + QString("В файле %1 больше %2 первичных преобразователей.\n"
                                                       "Показаны первые %2, остальные остаются в файле\n"
                                                       "без изменений.")
                                                   .arg(afc::kFileName)
                                                   .arg(afc::kMaxTransducers));
    ppRow_ = -1;
    if (sgPP->RowCount() > 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{sgPP, bt_ppMin, bt_ppEdit}) w->setEnabled(true);
        const int row = reload ? std::clamp(before, 0, sgPP->RowCount() - 1) : 0;
        Select(sgPP, std::max(ppCol_, 0), row);
        FinishRowSelection();
    } else {
        ForgetRow();
        ClearResponse();
    }
    dataChanged_ = respChanged_ = false;
    // a reload discards a transducer's edits; a pending assignment stays for the closing
    if (reload) return;
    for (int k = 0; k < afc::kChannels; ++k) {
        const QString chosen = owner_ ? owner_->cbACH[k]->Selected() : QString();
        btACH[k]->setText(chosen.isEmpty() ? afc::kNone : chosen);
    }
    ClearMarks();
}

// ---- selecting a row

void TfrmACH::sgPPSelChanged()
{
    if (own_) return;
    if (sgPP->RowCount() == 0) {
        ForgetRow();
        return;
    }
    const int row = sgPP->Row();
    if (refusedGrid_ == sgPP && refusedRow_ != row && refusedRow_ < sgPP->RowCount()) {
        Select(sgPP, refusedCol_, refusedRow_);  // the refused cell was already reported
        refusedGrid_ = nullptr;
        return;
    }
    refusedGrid_ = nullptr;
    if (row == ppRow_) {
        // another cell of the same row: the response shown stays, with its edits
        ppCol_ = sgPP->Col();
        editDone_ = false;
        return;
    }
    if (ppRow_ >= 0 && sgPP->RowCount() > 1 && !LeaveRow()) return;
    FinishRowSelection();
}

// Checks, asks about and saves the row being left; false when the user stays on it.
bool TfrmACH::LeaveRow()
{
    const int left = ppRow_;
    if (rowTouched_ && left < sgPP->RowCount() && !CheckRow(left)) {
        Select(sgPP, ppCol_, left);
        return false;
    }
    const bool isNew = dataChanged_ && !ini_->SectionExists(OldKey());
    // an assignment alone is no change of this transducer: it waits for the closing
    if (dataChanged_ || respChanged_) {
        if (isNew) {
            if (PreSaveChecks(left)) SaveRow(left);
            Reload();
        } else if (dialogs::Ask(ChangeHeading() + Describe(snapshot_) +
                                "\n\nбыли внесены изменения.\nСохранить?") &&
                   PreSaveChecks(left)) {
            SaveRow(left);
        } else {
            Reload();
        }
        dataChanged_ = respChanged_ = false;
    }
    return true;
}

// The case of both marks has to come first, as either single test would also match it.
QString TfrmACH::ChangeHeading() const
{
    if (respChanged_ && dataChanged_)
        return kAttention + "В АЧХ и учетные данные первичного преобразователя\n";
    if (respChanged_) return kAttention + "В АЧХ первичного преобразователя\n";
    if (dataChanged_) return kAttention + "В учетные данные первичного преобразователя\n";
    return kAttention;
}

// Remembers the selected row and shows its response.
void TfrmACH::FinishRowSelection()
{
    ppRow_ = sgPP->Row();
    ppCol_ = std::max(sgPP->Col(), 0);
    rowTouched_ = false;
    editDone_ = false;  // it spares only a move within the edited row, handled above
    LoadSelectedRow();
}

void TfrmACH::LoadSelectedRow()
{
    snapshot_ = RowIdentity(ppRow_);
    ClearResponse();
    const QString key = OldKey();
    storedKey_ = ini_->SectionExists(key) ? key : QString();
    if (!storedKey_.isEmpty()) {
        const afc::Response r = afc::ReadResponse(*ini_, key, afc::kNoUnit);
        if (r.Cut && !reportedCut_.contains(key)) {
            reportedCut_.insert(key);
            dialogs::ShowConfirmation(kAttention + "АЧХ первичного преобразователя\n" + key +
                                      QString("\n\nсодержит больше %1 точек.\nПоказаны первые %1. Остальные остаются в файле\n"
                                                  "без изменений и при сохранении записываются\n"
                                                  "вслед за показанными.")
                                          .arg(afc::kMaxPoints));
        }
        SetUnit(r.Unit);
        respChanged_ = false;
        Own own(*this);
        for (const afc::PointText& p : r.Points) {
            const int row = sgACH->RowCount();
            sgACH->InsertEmptyRow(row);
            sgACH->SetCell(0, row, p.F);
            sgACH->SetCell(1, row, p.A);
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{bt_achPlus, sgACH, cbACH}) w->setEnabled(true);
    if (sgACH->RowCount() > 0) Select(sgACH, 0, 0);
    RememberPoint();
    EnablePointEditing(sgACH->RowCount() > 1);
}

// ---- saving

bool TfrmACH::PreSaveChecks(int row)
{
    const QString key = RowKey(row);
    for (int other = 0; other < sgPP->RowCount(); ++other)
        // keys name sections, which the file compares ignoring case
        if (other != row && RowKey(other).compare(key, Qt::CaseInsensitive) == 0 &&
            !dialogs::Ask(kAttention + "Первичный преобразователь\n" + key +
                          "\n\nуже существует.\nЗаменить?"))
            return false;
    if (!MayReplaceUnlisted(row)) return false;
    if (cbACH->ItemIndex() < 0 &&
        !dialogs::Ask(kAttention + "Для АЧХ первичного преобразователя\n" + key +
                      "\n\nне задана единица измерения уровня.\nПродолжить?"))
        return false;
    return true;
}

// A key that no row shows may still name a stored transducer, one past those listed:
// replacing it is asked about, as replacing a listed one is.
bool TfrmACH::MayReplaceUnlisted(int row)
{
    const afc::Identity id = RowIdentity(row);
    if (id.Type.isEmpty() && id.SN.isEmpty()) return true;  // such a row is not written
    const QString key = afc::Key(id.Type, id.SN);
    if (key.compare(storedKey_, Qt::CaseInsensitive) == 0 || !ini_->SectionExists(key)) return true;
    for (int other = 0; other < sgPP->RowCount(); ++other)
        if (other != row && RowKey(other).compare(key, Qt::CaseInsensitive) == 0) return true;
    return dialogs::Ask(kAttention + "Первичный преобразователь\n" + key + "\n\nуже есть в файле " +
                        afc::kFileName + ", но не показан в списке.\nЗаменить?");
}

// One write of the file: erasing the old sections and writing the new one reach the
// disk together, so a failed write never leaves the transducer erased.
void TfrmACH::SaveRow(int row)
{
    wrote_ = true;
    // read before the section goes: what the editor does not show is carried over
    const afc::StoredRest rest = storedKey_.isEmpty() ? afc::StoredRest{} : afc::ReadStoredRest(*ini_, storedKey_);
    const QString oldKey = OldKey();
    const afc::Identity id = RowIdentity(row);
    const QString key = afc::Key(id.Type, id.SN);
    const bool keep = row >= 0 && row < sgPP->RowCount() && !(id.Type.isEmpty() && id.SN.isEmpty());
    ini_->BeginBatch();
    ini_->EraseSection(oldKey);
    ini_->EraseSection(key);
    if (keep) {
        const afc::Response response = GridResponse();
        afc::WriteTransducer(*ini_, id, &response, rest);
    }
    ini_->EndBatch();
    if (keep) RenameButtons(oldKey, key);
    ReportWriteFailure();
}

// The rows not selected hold no edits; the selected row's old section goes in SaveRow,
// after what it does not show has been read from it.
void TfrmACH::SaveAll()
{
    ini_->BeginBatch();  // one rewrite of the file, not one per row
    const int selected = ppRow_;
    for (int row = 0; row < sgPP->RowCount(); ++row)
        if (row != selected) afc::WriteTransducer(*ini_, RowIdentity(row), nullptr);
    SaveRow(selected);
    ini_->EndBatch();
    ReportWriteFailure();
}

void TfrmACH::ReportWriteFailure()
{
    if (!ini_ || !ini_->WriteFailed() || writeReported_) return;
    writeReported_ = true;
    dialogs::ShowError(QStringLiteral("Не удалось записать файл:\n") + ini_->FileName(),
                       QStringLiteral("ОШИБКА ЗАПИСИ"));
}

void TfrmACH::RenameButtons(const QString& from, const QString& to)
{
    for (QPushButton* b : btACH)
        if (b->text() == from) b->setText(to);
}

// ---- transducer buttons

void TfrmACH::bt_ppPlusClick()
{
    if (!MayReplaceUnlisted(ppRow_)) return;
    for (QWidget* w : std::initializer_list<QWidget*>{sgPP, bt_ppMin, bt_ppEdit}) w->setEnabled(true);
    SaveRow(ppRow_);
    ClearMarks();  // what they described is in the file now
    const int row = sgPP->RowCount();
    {
        Own own(*this);
        sgPP->InsertEmptyRow(row);
    }
    Select(sgPP, 0, row);
    FinishRowSelection();
    rowTouched_ = true;  // made by the user
}

void TfrmACH::bt_ppEditClick()
{
    if (!MayReplaceUnlisted(ppRow_)) return;
    for (QWidget* w : std::initializer_list<QWidget*>{sgPP, bt_ppMin, bt_ppEdit}) w->setEnabled(true);
    SaveRow(ppRow_);
    ClearMarks();
    const int row = std::max(sgPP->Row(), 0);
    {
        Own own(*this);
        sgPP->InsertEmptyRow(row);
    }
    Select(sgPP, 0, row);
    FinishRowSelection();
    rowTouched_ = true;  // made by the user
}

void TfrmACH::bt_ppMinClick()
{
    const int row = sgPP->Row();
    if (row < 0) return;
    if (!dialogs::Ask(kAttention + "Первичный преобразователь\n" + Describe(RowIdentity(row)) +
                      "\n\nбудет удален!!!"))
        return;
    dataChanged_ = respChanged_ = false;
    // a renamed row is stored under the key it was selected with; its present key may
    // name another transducer, which stays
    wrote_ = true;
    ini_->EraseSection(OldKey());
    ReportWriteFailure();
    for (const QString& shown : {RowKey(row), OldKey()}) RenameButtons(shown, afc::kNone);
    {
        Own own(*this);
        sgPP->removeRow(row);
    }
    ppRow_ = -1;
    if (sgPP->RowCount() == 0) {
        ForgetRow();
        for (QWidget* w : std::initializer_list<QWidget*>{bt_ppMin, bt_ppEdit, sgPP, bt_achPlus})
            w->setEnabled(false);
        ClearResponse();
        return;
    }
    Select(sgPP, std::max(ppCol_, 0), std::max(row - 1, 0));
    FinishRowSelection();
}

// ---- closing

bool TfrmACH::FormClose()
{
    if (sgPP->RowCount() == 0) {
        // nothing to save: only hidden; the main window follows what was deleted
        if (wrote_ && owner_) owner_->btLoadACHClick();
        wrote_ = false;
        return true;
    }
    if (rowTouched_ && ppRow_ >= 0 && ppRow_ < sgPP->RowCount() && !CheckRow(ppRow_)) return false;
    if (AnyMark() && dialogs::Ask(kAttention + "Были внесены изменения.\nСохранить?")) {
        if (!MayReplaceUnlisted(ppRow_)) return false;
        SaveAll();
        for (int k = 0; k < afc::kChannels; ++k) afc::WriteAssignment(*ini_, k + 1, btACH[k]->text());
        ReportWriteFailure();
        ClearMarks();
    }
    ini_.reset();
    if (owner_) owner_->btLoadACHClick();
    deleteLater();
    return true;
}

bool TfrmACH::CloseForExit()
{
    if (sgPP->RowCount() > 0 && AnyMark()) {
        switch (dialogs::AskSave(kAttention + "В окне «" + windowTitle() +
                                 "» были внесены изменения.\nСохранить их перед выходом?")) {
        case dialogs::SaveChoice::Stay: return false;
        case dialogs::SaveChoice::Discard: break;
        case dialogs::SaveChoice::Save:
            if (rowTouched_ && ppRow_ >= 0 && ppRow_ < sgPP->RowCount() && !CheckRow(ppRow_)) return false;
            if (!MayReplaceUnlisted(ppRow_)) return false;
            SaveAll();
            for (int k = 0; k < afc::kChannels; ++k) afc::WriteAssignment(*ini_, k + 1, btACH[k]->text());
            ReportWriteFailure();
            break;
        }
    }
    ClearMarks();
    ini_.reset();
    return true;
}
