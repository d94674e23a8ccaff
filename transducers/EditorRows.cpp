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

afc::Identity TfrmACH::RowIdentity(int row) const
{
    if (row < 0 || row >= sgPP->RowCount()) return {};
    return {sgPP->Cell(0, row), sgPP->Cell(1, row), sgPP->Cell(2, row), sgPP->Cell(3, row)};
}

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
                                                       "Показаны первые %2.")
                                                   .arg(afc::kFileName)
                                                   .arg(afc::kMaxTransducers));
    ppRow_ = -1;
    if (sgPP->RowCount() > 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{sgPP, bt_ppMin, bt_ppEdit}) w->setEnabled(true);
        const int row = reload ? std::clamp(before, 0, sgPP->RowCount() - 1) : 0;
        Select(sgPP, std::max(ppCol_, 0), row);
        FinishRowSelection();
    } else {
        snapshot_ = {};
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
        snapshot_ = {};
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
    if (ini_->SectionExists(key)) {
        const afc::Response r = afc::ReadResponse(*ini_, key, afc::kNoUnit);
        if (r.Cut && !reportedCut_.contains(key)) {
            reportedCut_.insert(key);
            dialogs::ShowConfirmation(kAttention + "АЧХ первичного преобразователя\n" + key +
                                      QString("\n\nсодержит больше %1 точек.\nПоказаны первые %1.")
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
    if (cbACH->ItemIndex() < 0 &&
        !dialogs::Ask(kAttention + "Для АЧХ первичного преобразователя\n" + key +
                      "\n\nне задана единица измерения уровня.\nПродолжить?"))
        return false;
    return true;
}

void TfrmACH::SaveRow(int row)
{
    wrote_ = true;
    const QString oldKey = OldKey();
    ini_->EraseSection(oldKey);
    const afc::Identity id = RowIdentity(row);
    const QString key = afc::Key(id.Type, id.SN);
    ini_->EraseSection(key);
    if (row < 0 || row >= sgPP->RowCount() || (id.Type.isEmpty() && id.SN.isEmpty())) return;
    const afc::Response response = GridResponse();
    afc::WriteTransducer(*ini_, id, &response);
    RenameButtons(oldKey, key);
}

void TfrmACH::SaveAll()
{
    ini_->EraseSection(OldKey());
    const int selected = ppRow_;
    for (int row = 0; row < sgPP->RowCount(); ++row)
        if (row != selected) afc::WriteTransducer(*ini_, RowIdentity(row), nullptr);
    SaveRow(selected);
}

void TfrmACH::RenameButtons(const QString& from, const QString& to)
{
    for (QPushButton* b : btACH)
        if (b->text() == from) b->setText(to);
}

// ---- transducer buttons

void TfrmACH::bt_ppPlusClick()
{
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
    const QString key = RowKey(row);
    // a renamed row is stored under the key it was selected with
    wrote_ = true;
    for (const QString& stored : {key, OldKey()}) {
        ini_->EraseSection(stored);
        RenameButtons(stored, afc::kNone);
    }
    {
        Own own(*this);
        sgPP->removeRow(row);
    }
    ppRow_ = -1;
    if (sgPP->RowCount() == 0) {
        snapshot_ = {};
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
        SaveAll();
        for (int k = 0; k < afc::kChannels; ++k) afc::WriteAssignment(*ini_, k + 1, btACH[k]->text());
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
            SaveAll();
            for (int k = 0; k < afc::kChannels; ++k) afc::WriteAssignment(*ini_, k + 1, btACH[k]->text());
            break;
        }
    }
    ClearMarks();
    ini_.reset();
    return true;
}
