/*
 * Builds the transducer editor window in code and ties its widgets to the handlers. The
 * constructor creates the widgets, adds tips, connects signals and then disables what needs a
 * selected transducer. The database is opened and read only at the first showing, and each close
 * request goes to FormClose, which may refuse it. Selections made by the editor itself go through
 * Select, which raises `own_` so that the handlers do not treat them as the user's moves.
 */
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ComboBox.h"
#include "platform/IniFile.h"
#include "transducers/Editor.h"
#include "transducers/EditorTips.h"
#include "transducers/ResponsePlot.h"
#include "transducers/StringGrid.h"

// Assigned by the main window's btACHClick and cleared by the destructor, so a window removed
// later through deleteLater leaves no dangling pointer.
TfrmACH* frmACH = nullptr;

namespace {

// Returns the pointer with its concrete type, so a widget can be created, named and assigned in
// one expression.
template <class T>
T* Named(T* component, const QString& name)
{
    component->setObjectName(name);
    return component;
}

QPushButton* SmallButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setFixedWidth(36);
    return b;
}

// The layout is returned without a parent: the caller must add it to another layout, which then
// owns it. The stretch at the end keeps the buttons at the top.
QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons)
{
    auto* v = new QVBoxLayout;
    for (QPushButton* b : buttons) v->addWidget(b);
    v->addStretch(1);
    return v;
}

void SetColumnWidths(TStringGrid* grid, std::initializer_list<int> widths)
{
    int c = 0;
    for (int w : widths) grid->setColumnWidth(c++, w);
}

} // namespace

// BuildForm must come first, because the three calls after it use the widgets it creates.
TfrmACH::TfrmACH(TfrmOsc* owner, QWidget* parent) : QWidget(parent, Qt::Tool), owner_(owner)
{
    setObjectName("frmACH");
    setWindowTitle(QStringLiteral("АЧХ первичных преобразователей"));
    // Closing must not delete the window by itself: FormClose only hides an editor with an empty
    // list and calls deleteLater for the others.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildForm();
    SetEditorTips(*this);
    ConnectHandlers();
    FormCreate();
}

TfrmACH::~TfrmACH()
{
    // The check keeps an editor that is not the current one from clearing the pointer to another.
    if (frmACH == this) frmACH = nullptr;
}

// Takes ownership. LoadList opens AFC.ini only while `ini_` is null, so this has to be called
// before the window is shown.
void TfrmACH::UseDatabase(std::unique_ptr<TIniFile> ini) { ini_ = std::move(ini); }

void TfrmACH::BuildForm()
{
    gbPP = Named(new QGroupBox(QStringLiteral("Первичные преобразователи"), this), "gbPP");
    sgPP = Named(new TStringGrid(4, gbPP), "sgPP");
    SetColumnWidths(sgPP, {97, 103, 103, 223});
    sgPP->horizontalHeader()->setStretchLastSection(true);
    bt_ppEdit = SmallButton("bt_ppEdit", "...", gbPP);
    bt_ppPlus = SmallButton("bt_ppPlus", "+", gbPP);
    bt_ppMin = SmallButton("bt_ppMin", "-", gbPP);
    auto* pp = new QHBoxLayout(gbPP);
    pp->addWidget(sgPP, 1);
    pp->addLayout(ButtonColumn({bt_ppEdit, bt_ppPlus, bt_ppMin}));

    gbACH = Named(new QGroupBox(QStringLiteral("АЧХ"), this), "gbACH");
    sgACH = Named(new TStringGrid(2, gbACH), "sgACH");
    sgACH->horizontalHeader()->hide();
    sgACH->SetRightAligned(true);
    SetColumnWidths(sgACH, {121, 103});
    sgACH->setFixedWidth(121 + 103 + 2 * sgACH->frameWidth() + 18);
    Label1 = Named(new QLabel(QStringLiteral("Частота кГц"), gbACH), "Label1");
    Label2 = Named(new QLabel(QStringLiteral("Уровень"), gbACH), "Label2");
    cbACH = Named(new TComboBox(gbACH), "cbACH");
    // The order is fixed by the Unit enum: index 0 is kDecibel and 1 is kMillivolt, and
    // GridResponse stores the index as the unit.
    cbACH->addItems({QStringLiteral("дБ"), QStringLiteral("мВ")});
    bt_achEdit = SmallButton("bt_achEdit", "...", gbACH);
    bt_achPlus = SmallButton("bt_achPlus", "+", gbACH);
    bt_achMin = SmallButton("bt_achMin", "-", gbACH);
    // Plot is handed the grid and the unit selector, so both must exist by now; the handlers later
    // only ask it to update.
    Plot = Named(new TAchPlot(sgACH, cbACH, gbACH), "Plot");
    auto* ach = new QGridLayout(gbACH);
    ach->addWidget(Label1, 0, 0);
    ach->addWidget(Label2, 0, 1);
    ach->addWidget(cbACH, 0, 2);
    ach->addWidget(sgACH, 1, 0, 1, 3);
    ach->addLayout(ButtonColumn({bt_achEdit, bt_achPlus, bt_achMin}), 1, 3);
    ach->addWidget(Plot, 0, 4, 2, 1);
    ach->setColumnStretch(4, 1);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Выбранные первичные преобразователи"), this),
                      "GroupBox1");
    auto* chosen = new QGridLayout(GroupBox1);
    for (int k = 0; k < afc::kChannels; ++k) {
        // Labels count from 1 and buttons from 0: k = 0 gives lbACH1 showing "[1]" beside btACH0,
        // whose choice is stored under "INIT" key 1.
        lbACH[k] = Named(new QLabel(QString("[%1]").arg(k + 1), GroupBox1), QString("lbACH%1").arg(k + 1));
        btACH[k] = Named(new QPushButton(afc::kNone, GroupBox1), QString("btACH%1").arg(k));
        chosen->addWidget(lbACH[k], k, 0);
        chosen->addWidget(btACH[k], k, 1);
    }
    // The empty row 4 takes the spare height and pushes Button2, in row 5, to the bottom.
    chosen->setRowStretch(afc::kChannels, 1);
    GroupBox1->setMaximumWidth(260);
    chosen->setColumnStretch(1, 1);
    Button2 = Named(new QPushButton(QStringLiteral("Закрыть"), GroupBox1), "Button2");
    chosen->addWidget(Button2, afc::kChannels + 1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gbACH, 3);
    bottom->addWidget(GroupBox1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(gbPP, 1);
    v->addLayout(bottom, 1);
    resize(900, 560);
}

void TfrmACH::ConnectHandlers()
{
    connect(sgPP, &TStringGrid::SelChanged, this, [this] { sgPPSelChanged(); });
    connect(sgPP, &TStringGrid::EditingDone, this, [this](int c, int r) { sgPPEditingDone(c, r); });
    connect(sgACH, &TStringGrid::SelChanged, this, [this] { sgACHSelChanged(); });
    connect(sgACH, &TStringGrid::EditingDone, this, [this](int c, int r) { sgACHEditingDone(c, r); });
    connect(bt_ppPlus, &QPushButton::clicked, this, [this] { bt_ppPlusClick(); });
    connect(bt_ppEdit, &QPushButton::clicked, this, [this] { bt_ppEditClick(); });
    connect(bt_ppMin, &QPushButton::clicked, this, [this] { bt_ppMinClick(); });
    connect(bt_achPlus, &QPushButton::clicked, this, [this] { bt_achPlusClick(); });
    connect(bt_achEdit, &QPushButton::clicked, this, [this] { bt_achEditClick(); });
    connect(bt_achMin, &QPushButton::clicked, this, [this] { bt_achMinClick(); });
    connect(cbACH, &TComboBox::Change, this, [this] { cbACHChange(); });
    // k is captured by value because the handler runs long after the loop has ended.
    for (int k = 0; k < afc::kChannels; ++k)
        connect(btACH[k], &QPushButton::clicked, this, [this, k] { btACH0Click(k); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TfrmACH::FormCreate()
{
    sgPP->setHorizontalHeaderLabels({QStringLiteral("Тип"), QStringLiteral("Зав.№"),
                                     QStringLiteral("Дата ОП/ОК"), QStringLiteral("Примечание")});
    unit_ = afc::kDecibel;
    editDone_ = false;
    // bt_ppPlus stays enabled: with an empty database it is the way to add the first transducer.
    // LoadList enables the list and its buttons once there are rows.
    for (QWidget* w : std::initializer_list<QWidget*>{sgPP, bt_ppEdit, bt_ppMin, sgACH, cbACH,
                                                      bt_achEdit, bt_achPlus, bt_achMin})
        w->setEnabled(false);
}

void TfrmACH::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends show events again, for instance when a minimized window is restored; loading the
    // list then would discard unsaved edits.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Centres the window on its parent: a 1200 x 800 parent at (0, 0) has its centre at (599,
    // 399), the 900 x 560 editor at (449, 279), so it moves to (150, 120).
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    FormShow();
}

void TfrmACH::closeEvent(QCloseEvent* event)
{
    // An ignored event keeps the window open, with its edits, when a check fails or the user
    // declines a replacement.
    if (FormClose()) event->accept();
    else event->ignore();
}

// Under `own_` sgPPSelChanged returns at once, so a caller that selects a new transducer must call
// FinishRowSelection itself; sgACHSelChanged still remembers the point. Qt takes the row before
// the column.
void TfrmACH::Select(TStringGrid* grid, int col, int row)
{
    Own own(*this);
    grid->setCurrentCell(row, col);
}
