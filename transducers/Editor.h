// TfrmACH, the transducer editor: the list of probes and sensors with their identity,
// the selected one's frequency response, and the assignment of transducers to the four
// channels. Each cell is checked when it is left; a transducer's changes are saved when
// its row is left or the window closes, after a question.
//
// The editor's own selection changes (reloading the list, going back to a refused
// cell, selecting a new row or point) run with the `own_` counter raised: the
// selection handlers then only remember the selection, and the code that selected
// does its own follow-up, so no change is checked or asked about twice.
#pragma once

#include <QSet>
#include <QWidget>
#include <array>
#include <memory>

#include "transducers/AfcDatabase.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TAchPlot;
class TComboBox;
class TIniFile;
class TStringGrid;
class TfrmOsc;

class TfrmACH : public QWidget {
    Q_OBJECT
public:
    // `owner` is the main window whose selectors and rebuild the editor uses; null for
    // an editor on its own (no assignment shown, no rebuild on closing).
    explicit TfrmACH(TfrmOsc* owner, QWidget* parent = nullptr);
    ~TfrmACH() override;

    // The database the next showing opens instead of AFC.ini next to the program.
    void UseDatabase(std::unique_ptr<TIniFile> ini);
    TIniFile* Database() const { return ini_.get(); }

    QGroupBox* gbPP = nullptr;
    TStringGrid* sgPP = nullptr;
    QPushButton* bt_ppEdit = nullptr;
    QPushButton* bt_ppPlus = nullptr;
    QPushButton* bt_ppMin = nullptr;
    QGroupBox* gbACH = nullptr;
    TStringGrid* sgACH = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TComboBox* cbACH = nullptr;
    QPushButton* bt_achEdit = nullptr;
    QPushButton* bt_achPlus = nullptr;
    QPushButton* bt_achMin = nullptr;
    TAchPlot* Plot = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    std::array<QLabel*, afc::kChannels> lbACH{};
    std::array<QPushButton*, afc::kChannels> btACH{};  // btACH0 .. btACH3
    QPushButton* Button2 = nullptr;                    // "Закрыть"

    void FormCreate();
    void FormShow();
    bool FormClose();  // false when the window stays open
    // The program is ending: asks once about unsaved changes (save, discard, or stay);
    // false when the user stays. Rows the user did not touch are never checked.
    bool CloseForExit();
    void sgPPSelChanged();
    void sgPPEditingDone(int col, int row);
    void sgACHSelChanged();
    void sgACHEditingDone(int col, int row);
    void bt_ppPlusClick();
    void bt_ppEditClick();
    void bt_ppMinClick();
    void bt_achPlusClick();
    void bt_achEditClick();
    void bt_achMinClick();
    void cbACHChange();
    void btACH0Click(int channel);  // channel index 0..3: btACH0 .. btACH3
    void Button2Click() { close(); }

    // The change marks, for the window's own bookkeeping and for tests.
    bool DataChanged() const { return dataChanged_; }
    bool ResponseChanged() const { return respChanged_; }
    bool AssignmentChanged() const { return assignChanged_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The editor's own selection: the selection handlers only remember it.
    struct Own {
        explicit Own(TfrmACH& e) : e(e) { ++e.own_; }
        ~Own() { --e.own_; }
        TfrmACH& e;
    };
    void BuildForm();
    void ConnectHandlers();
    void Select(TStringGrid* grid, int col, int row);

    // cell checks (EditorChecks.cpp)
    QString Column(TStringGrid* grid, int col) const;
    bool CheckFilled(TStringGrid* grid, int col, int row);
    bool CheckNumber(int col, int row);
    bool CheckDate(int row, bool edited);
    bool CheckPPCell(int col, int row, bool edited);
    bool CheckRow(int row);
    QString Describe(const afc::Identity& id) const;

    // rows (EditorRows.cpp)
    afc::Identity RowIdentity(int row) const;
    QString RowKey(int row) const;
    QString OldKey() const { return afc::Key(snapshot_.Type, snapshot_.SN); }
    void ForgetRow()
    {
        snapshot_ = {};
        storedKey_.clear();
    }
    void LoadList(bool reload);
    void Reload() { LoadList(true); }
    bool LeaveRow();
    QString ChangeHeading() const;
    bool PreSaveChecks(int row);
    bool MayReplaceUnlisted(int row);
    void SaveRow(int row);
    void SaveAll();
    // "ОШИБКА ЗАПИСИ" once the database could not be written, the first time it happens.
    void ReportWriteFailure();
    void RenameButtons(const QString& from, const QString& to);
    void FinishRowSelection();
    void LoadSelectedRow();
    void ClearMarks() { dataChanged_ = respChanged_ = assignChanged_ = false; }
    bool AnyMark() const { return dataChanged_ || respChanged_ || assignChanged_; }

    // points (EditorPoints.cpp)
    void ClearResponse();
    void SetUnit(int unit);
    afc::Response GridResponse() const;
    void RememberPoint();
    void InsertPointAt(int row);
    void EnablePointEditing(bool on);

    TfrmOsc* owner_;
    std::unique_ptr<TIniFile> ini_;
    afc::Identity snapshot_;
    // the section the selected row was read from (empty for a row not in the file): a
    // save carries over what of it the editor does not show
    QString storedKey_;
    bool dataChanged_ = false, respChanged_ = false, assignChanged_ = false;
    bool editDone_ = false;
    // the user edited or created the selected row / point: only then are they checked
    bool rowTouched_ = false, pointTouched_ = false;
    bool wrote_ = false;  // the file changed since the window was shown
    bool writeReported_ = false;
    bool shownOnce_ = false;
    int own_ = 0;
    int ppRow_ = -1, ppCol_ = 0;      // remembered selection of the transducer grid
    int achRow_ = -1, achCol_ = 0;    // and of the response grid
    QString achF_, achA_;             // remembered texts of the current point
    int unit_ = afc::kDecibel;        // remembered unit
    // a cell whose edit was refused: the next selection elsewhere goes back to it
    TStringGrid* refusedGrid_ = nullptr;
    int refusedCol_ = 0, refusedRow_ = -1;
    QSet<QString> reportedCut_;  // transducers whose cut response was reported
};

extern TfrmACH* frmACH;
