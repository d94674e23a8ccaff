// The editor's response points, the unit of their levels and the channel buttons.
#include <QPushButton>

#include "platform/ComboBox.h"
#include "transducers/Editor.h"
#include "transducers/ResponsePlot.h"
#include "transducers/StringGrid.h"

// Leaves the unit and `respChanged_` alone: whether an emptied grid counts as an edit is for the
// caller to decide, as bt_achMinClick does by setting the mark.
void TfrmACH::ClearResponse()
{
    {
        Own own(*this);
        sgACH->setRowCount(0);
    }
    achRow_ = -1;
    pointTouched_ = false;
    RememberPoint();
    for (QWidget* w : std::initializer_list<QWidget*>{bt_achPlus, bt_achMin, bt_achEdit, sgACH, cbACH})
        w->setEnabled(false);
    Plot->update();
}

void TfrmACH::SetUnit(int unit)
{
    // A unit other than 0 or 1, say 7, becomes kNoUnit (-1) and leaves the selector without a
    // choice; PreSaveChecks then asks before saving.
    const int shown = unit == afc::kDecibel || unit == afc::kMillivolt ? unit : afc::kNoUnit;
    {
        Own own(*this);
        cbACH->SetItemIndex(shown);
    }
    unit_ = shown;
    Plot->update();
}

// Texts are copied as typed, without conversion, so stored values the user did not edit are
// written back unchanged.
afc::Response TfrmACH::GridResponse() const
{
    afc::Response r;
    r.Unit = cbACH->ItemIndex();
    for (int row = 0; row < sgACH->RowCount(); ++row)
        r.Points.push_back({sgACH->Cell(0, row), sgACH->Cell(1, row)});
    return r;
}

// Remembers the selected point and its texts (none without points).
void TfrmACH::RememberPoint()
{
    const int row = sgACH->Row();
    const bool any = sgACH->RowCount() > 0 && row >= 0;
    achRow_ = any ? row : -1;
    achCol_ = any ? std::max(sgACH->Col(), 0) : 0;
    achF_ = any ? sgACH->Cell(0, row) : QString();
    achA_ = any ? sgACH->Cell(1, row) : QString();
}

void TfrmACH::EnablePointEditing(bool on)
{
    bt_achMin->setEnabled(on);
    bt_achEdit->setEnabled(on);
}

void TfrmACH::sgACHSelChanged()
{
    // With a single point there is no other point to move to, so nothing is checked here.
    if (!own_ && sgACH->RowCount() > 1) {
        const int row = sgACH->Row();
        if (refusedGrid_ == sgACH && refusedRow_ != row && refusedRow_ < sgACH->RowCount()) {
            // The mark is dropped, so this return happens once. `pointTouched_` is still set, so
            // the next attempt to leave the point meets the number check below.
            refusedGrid_ = nullptr;
            Select(sgACH, refusedCol_, refusedRow_);
            return;
        }
        if (row != achRow_ && achRow_ >= 0 && achRow_ < sgACH->RowCount()) {
            // a point the user did not edit is as the file holds it: not the user's mistake
            if (pointTouched_ && (!CheckNumber(0, achRow_) || !CheckNumber(1, achRow_))) {
                Select(sgACH, achCol_, achRow_);
                return;
            }
            if (sgACH->Cell(0, achRow_) != achF_ || sgACH->Cell(1, achRow_) != achA_)
                respChanged_ = true;
            pointTouched_ = false;
        }
    }
    // The editor's own selections must not drop the mark, or the user would not be brought back to
    // the refused cell.
    if (!own_) refusedGrid_ = nullptr;
    RememberPoint();
}

void TfrmACH::sgACHEditingDone(int col, int row)
{
    Plot->update();
    // Set before the check, so that a refused value is checked again when the point is left.
    pointTouched_ = true;
    // a cell not filled yet (Tab on the way to it) is checked when the point is left
    if (!sgACH->Cell(col, row).isEmpty() && !CheckNumber(col, row)) {
        refusedGrid_ = sgACH;
        refusedCol_ = col;
        refusedRow_ = row;
        return;
    }
    // Compared with the remembered texts, so opening a cell and leaving it unchanged marks
    // nothing.
    if (sgACH->Cell(0, row) != achF_ || sgACH->Cell(1, row) != achA_) respChanged_ = true;
    achF_ = sgACH->Cell(0, row);
    achA_ = sgACH->Cell(1, row);
}

void TfrmACH::sgPPEditingDone(int col, int row)
{
    // Set even if the cell is refused: leaving the row or closing the window then runs CheckRow on
    // all its cells.
    rowTouched_ = true;
    if (!CheckPPCell(col, row, true)) {
        refusedGrid_ = sgPP;
        refusedCol_ = col;
        refusedRow_ = row;
        return;
    }
    dataChanged_ = true;
    editDone_ = true;
}

void TfrmACH::bt_achPlusClick() { InsertPointAt(sgACH->RowCount()); }

// Inserts before the selected point, whereas "+" appends: with five points and row 2 selected,
// this one uses row 2 and "+" row 5.
void TfrmACH::bt_achEditClick() { InsertPointAt(std::max(sgACH->Row(), 0)); }

// An empty point at `row`, selected for editing.
void TfrmACH::InsertPointAt(int row)
{
    EnablePointEditing(true);
    sgACH->setEnabled(true);  // off again after the only point was deleted
    cbACH->setEnabled(true);
    {
        Own own(*this);
        sgACH->InsertEmptyRow(row);
    }
    Select(sgACH, 0, row);
    RememberPoint();
    // Counts as touched from the start, so a point left blank is refused when the user moves to
    // another.
    pointTouched_ = true;
    respChanged_ = true;
    Plot->update();
}

void TfrmACH::bt_achMinClick()
{
    const int row = sgACH->Row();
    if (sgACH->RowCount() <= 1) {
        ClearResponse();
        bt_achPlus->setEnabled(true);  // the transducer stays selected: points can be added
    } else if (row >= 0) {
        {
            Own own(*this);
            sgACH->removeRow(row);
        }
        // Selects the point above the deleted one; after deleting row 0 it is the new row 0.
        Select(sgACH, std::max(achCol_, 0), std::max(row - 1, 0));
        RememberPoint();
    }
    respChanged_ = true;
    Plot->update();
}

void TfrmACH::cbACHChange()
{
    Plot->update();
    // SetUnit changes the selector under `own_`, so loading a transducer does not count as an
    // edit.
    if (own_ || cbACH->ItemIndex() == unit_) return;
    unit_ = cbACH->ItemIndex();
    respChanged_ = true;
}

void TfrmACH::btACH0Click(int channel)
{
    if (sgPP->RowCount() == 0 || ppRow_ < 0) return;
    const QString key = RowKey(ppRow_);
    QPushButton* b = btACH[channel];
    // Works as a toggle: a second click with the same transducer selected frees the channel. The
    // choice lives in the button's text until closing writes it to "INIT".
    b->setText(b->text() == key ? afc::kNone : key);
    assignChanged_ = true;
}
