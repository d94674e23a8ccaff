// The four tabs of the main window, as designed.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/FormParts.h"
#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/RadioGroup.h"
#include "platform/ReadoutLabel.h"
#include "platform/StepButton.h"

namespace {

// Builds the four pages of the main window's tab widget: connection, device, transducer
// corrections and readouts. Each Build...Tab function makes a page without a parent, fills it
// through the helpers above it and returns it for the caller to insert. The controls are stored in
// fields of the form f as they are made, and most also get an object name. Initial choices, ranges
// and visibility are set here, but no signals are connected. BuildInfoTab also reads the width of
// f.pcMain, so the tab widget must exist and have its width before that page is built.
const QColor kRefusedGlow(0xFF, 0x00, 0x00);
// The sole entry of the module and transducer selectors as they are built, so index 0 is a valid
// selection from the start.
const QString kNone = QStringLiteral("Нет");

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QGroupBox* Group(const char* name, const QString& caption, QWidget* parent)
{
    return Named(new QGroupBox(caption, parent), name);
}

// The tab is small: groups keep their frames tight.
template <class Layout>
Layout* Tight(Layout* layout)
{
    // These values replace the style's default margins and spacing. The layout comes back with its
    // own type, so a caller can create and tighten a grid in one expression and still use its row
    // and column calls.
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    return layout;
}

// ---- "Интерфейс"

void BuildAddressFields(TfrmOsc& f, QWidget* page, QGridLayout* grid)
{
    f.rgIface = Named(new TRadioGroup(QStringLiteral("Интерфейс"), {"IP", "USB", "GPIB"}, page), "rgIface");
    // Index 1 is "USB" in the list above, and it has to agree with the address field left visible
    // by the two hide() calls below. Another starting interface needs both changed together.
    f.rgIface->SetItemIndex(1);
    f.edIPadr = Named(new QLineEdit(QStringLiteral("192.168.29.2"), page), "edIPadr");
    f.edUSB = Named(new QLineEdit(QStringLiteral("0x0AAD::0x010F::101031"), page), "edUSB");
    f.edGPIB = Named(new QLineEdit(QStringLiteral("20"), page), "edGPIB");
    // The three address fields lie on top of each other; the interface shows its own.
    f.edIPadr->hide();
    f.edGPIB->hide();
    // The radio group covers rows 0 to 2 of column 0, which leaves row 1 of column 1 for the
    // address and row 2 for the demo check box.
    grid->addWidget(f.rgIface, 0, 0, 3, 1);
    for (QLineEdit* field : {f.edIPadr, f.edUSB, f.edGPIB})
        grid->addWidget(field, 1, 1, Qt::AlignVCenter);
    f.cbDemo = Named(new QCheckBox(QStringLiteral("Демо-прибор"), page), "cbDemo");
    f.cbDemo->setChecked(true);
    grid->addWidget(f.cbDemo, 2, 1, Qt::AlignVCenter);
}

// Fills rows 3 to 6 of the grid that BuildAddressFields began, so the row numbers of the two
// functions must not overlap. Everything here spans both columns.
void BuildModuleSelectors(TfrmOsc& f, QWidget* page, QGridLayout* grid)
{
    grid->addWidget(Caption(QStringLiteral("Расширенный функционал:"), page), 3, 0, 1, 2);
    f.cb_dllF = Selector("cb_dllF", {kNone}, 0, page);
    f.cb_dllFname = Selector("cb_dllFname", {kNone}, 0, page);
    // Both selectors of a pair go into the same cell, as the address fields do, so the pair takes
    // the height of one row. The second pair does the same in row 6.
    grid->addWidget(f.cb_dllF, 4, 0, 1, 2);
    grid->addWidget(f.cb_dllFname, 4, 0, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Дополнительные задачи:"), page), 5, 0, 1, 2);
    f.cb_dllexF = Selector("cb_dllexF", {kNone}, 0, page);
    f.cb_dllexFname = Selector("cb_dllexFname", {kNone}, 0, page);
    grid->addWidget(f.cb_dllexF, 6, 0, 1, 2);
    grid->addWidget(f.cb_dllexFname, 6, 0, 1, 2);
}

// ---- "Прибор"

QWidget* TimebaseRow(TfrmOsc& f, QWidget* page)
{
    auto* row = new QWidget(page);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    f.edTime = DisplayField("edTime", QStringLiteral("20 мс"), row);
    f.btTime = StepButton("btTime", row);
    // The red glow belongs to the button, so the button has to be created first. It marks a step
    // that would go past the limit, as the button's tooltip tells the user.
    f.geTime = Named(new TGlowEffect(f.btTime, kRefusedGlow, &f), "geTime");
    h->addWidget(Caption(QStringLiteral("Развертка:"), row));
    // The stretch of 1 gives the spare width to the field, while the caption and the button keep
    // their own sizes.
    h->addWidget(f.edTime, 1);
    h->addWidget(f.btTime);
    return row;
}

QGroupBox* HorizontalScaleGroup(TfrmOsc& f, QWidget* page)
{
    f.gbX = Group("gbX", QStringLiteral("Шкала-X"), page);
    auto* g = Tight(new QGridLayout(f.gbX));
    f.btScaleX = StepButton("btScaleX", f.gbX);
    f.edScaleX = DisplayField("edScaleX", QString(), f.gbX);
    f.edSX = DisplayField("edSX", QString(), f.gbX);
    f.edSS = DisplayField("edSS", QString(), f.gbX);
    // Column 0 holds the step button and the two unit captions, column 1 the three values: the
    // whole record, one point and the visible screen, from top to bottom.
    g->addWidget(f.btScaleX, 0, 0, Qt::AlignLeft);
    g->addWidget(f.edScaleX, 0, 1);
    g->addWidget(Caption(QStringLiteral("/точку"), f.gbX), 1, 0);
    g->addWidget(f.edSX, 1, 1);
    g->addWidget(Caption(QStringLiteral("/экран"), f.gbX), 2, 0);
    g->addWidget(f.edSS, 2, 1);
    return f.gbX;
}

QGroupBox* VerticalScaleGroup(TfrmOsc& f, QWidget* page)
{
    f.gbY = Group("gbY", QStringLiteral("Шкала-Y"), page);
    auto* g = Tight(new QGridLayout(f.gbY));
    f.edYU = DisplayField("edYU", QStringLiteral("20 мВ"), f.gbY);
    f.btYU = StepButton("btYU", f.gbY);
    f.geYU = Named(new TGlowEffect(f.btYU, kRefusedGlow, &f), "geYU");
    f.edY = DisplayField("edY", QStringLiteral("100 дБм"), f.gbY);
    f.btY = StepButton("btY", f.gbY);
    f.geY = Named(new TGlowEffect(f.btY, kRefusedGlow, &f), "geY");
    f.btY->hide();  // the spectrum scale's button shows in spectrum mode only
    f.cbARU = Switch("cbARU", QStringLiteral("АРУ:"), f.gbY);
    f.cbAuScale = Switch("cbAuScale", QStringLiteral("Независимая:"), f.gbY);
    g->addWidget(Caption(QStringLiteral("Вход:"), f.gbY), 0, 0);
    g->addWidget(f.edYU, 0, 1);
    g->addWidget(f.btYU, 0, 2);
    g->addWidget(f.edY, 1, 1);
    g->addWidget(f.btY, 1, 2);
    // The switches span all three columns. Kept in column 0, their long captions would widen it
    // and squeeze the value fields.
    g->addWidget(f.cbARU, 2, 0, 1, 3, Qt::AlignLeft);
    g->addWidget(f.cbAuScale, 3, 0, 1, 3, Qt::AlignLeft);
    return f.gbY;
}

QGroupBox* TriggerGroup(TfrmOsc& f, QWidget* page)
{
    f.pcTrig = Group("pcTrig", QStringLiteral("Триггер-А"), page);
    auto* h = Tight(new QHBoxLayout(f.pcTrig));
    // The track bar runs from 1 to 1000 and starts near the middle at 500. Its minimum is at the
    // top, so a larger value means a lower handle.
    f.tbTrig = VerticalTrackBar("tbTrig", 1, 1000, 500, f.pcTrig);
    f.tbTrig->setSingleStep(1);
    f.lbTrig = Named(new QLabel(QStringLiteral("0 мВ"), f.pcTrig), "lbTrig");
    f.btTrig = Named(new QPushButton(QStringLiteral("50%"), f.pcTrig), "btTrig");
    f.swTrig = Switch("swTrig", QStringLiteral("Вне:"), f.pcTrig);
    auto* v = new QVBoxLayout;
    v->addWidget(f.lbTrig);
    v->addWidget(f.btTrig);
    v->addWidget(f.swTrig);
    // The stretch takes the remaining height, which keeps the label, button and switch together at
    // the top beside the tall track bar.
    v->addStretch();
    h->addWidget(f.tbTrig);
    // The column layout was made without a parent; adding it here hands it over to the group's
    // layout. Its widgets are already children of the group.
    h->addLayout(v, 1);
    return f.pcTrig;
}

QWidget* BandAndRunRow(TfrmOsc& f, QWidget* page)
{
    auto* row = new QWidget(page);
    auto* g = new QGridLayout(row);
    g->setContentsMargins(0, 0, 0, 0);
    f.cbBand = Selector("cbBand", {"FULL", "400МГц", "200МГц", "20МГц"}, 0, row);
    f.cbCont = Switch("cbCont", QStringLiteral("Непрерывно:"), row);
    f.cbCont->setChecked(true);
    g->addWidget(Caption(QStringLiteral("Полоса:"), row), 0, 0);
    g->addWidget(f.cbBand, 0, 1);
    g->addWidget(f.cbCont, 1, 0, 1, 2, Qt::AlignLeft);
    return row;
}

QGroupBox* ResultsGroup(TfrmOsc& f, QWidget* page)
{
    f.gbRes = Group("gbRes", QStringLiteral("Результаты измерений"), page);
    auto* g = Tight(new QGridLayout(f.gbRes));
    // The last number is a position in the list, so both selectors start on their first item: FFT
    // off and current values. An item inserted at the front would change the starting choice.
    f.cb_Spec = Selector("cb_Spec", {"FFT-выкл.", "FFT-осциллограф", "FFT-компьютер"}, 0, f.gbRes);
    f.cbMath = Selector("cbMath", {"Текущие значения", "Усреднение", "Минимумы", "Максимумы"}, 0,
                        f.gbRes);
    f.lbACH = Named(new QLabel(QStringLiteral("Коррекция АЧХ:"), f.gbRes), "lbACH");
    f.swACH = Named(new QCheckBox(f.gbRes), "swACH");
    g->addWidget(f.cb_Spec, 0, 0);
    g->addWidget(f.cbMath, 0, 1, 1, 2);
    // The caption is a label of its own beside a box without text. Right alignment in column 1
    // brings it up against the box in column 2, and both sit under the selector that spans these
    // columns.
    g->addWidget(f.lbACH, 1, 1, Qt::AlignRight);
    g->addWidget(f.swACH, 1, 2);
    return f.gbRes;
}

QGroupBox* FileGroup(TfrmOsc& f, QWidget* page)
{
    f.GroupBox1 = Group("GroupBox1", QStringLiteral("Файл"), page);
    auto* g = Tight(new QGridLayout(f.GroupBox1));
    f.btOpenSig = Named(new QPushButton(QStringLiteral("Загрузить"), f.GroupBox1), "btOpenSig");
    f.btSaveSig = Named(new QPushButton(QStringLiteral("Сохранить"), f.GroupBox1), "btSaveSig");
    f.btRecent = Named(new QToolButton(f.GroupBox1), "btRecent");
    f.btRecent->setText(QStringLiteral("Недавние"));
    f.btRecent->setToolTip(QStringLiteral("Наборы сигналов и файлы параметров, открытые или сохранённые последними"));
    // setMenu() does not take ownership of a menu, so the button is made its parent here and
    // deletes it along with itself.
    f.mnRecent = Named(new QMenu(f.btRecent), "mnRecent");
    f.btRecent->setMenu(f.mnRecent);
    // With InstantPopup a press opens the menu at once, and the button triggers no action of its
    // own.
    f.btRecent->setPopupMode(QToolButton::InstantPopup);
    // This policy makes a right click emit customContextMenuRequested; under the default policy
    // that signal is not sent.
    f.btOpenSig->setContextMenuPolicy(Qt::CustomContextMenu);
    f.pbSL = Named(new QProgressBar(f.GroupBox1), "pbSL");
    f.pbSL->setTextVisible(false);
    // At 8 pixels the bar is too low for a percentage, which is why its text is switched off
    // above.
    f.pbSL->setMaximumHeight(8);
    g->addWidget(f.btOpenSig, 0, 0);
    g->addWidget(f.btSaveSig, 0, 1);
    g->addWidget(f.btRecent, 0, 2);
    g->addWidget(f.pbSL, 1, 0, 1, 3);
    // Replaces the margins set by Tight, with 4 pixels instead of 2 under the progress bar. It has
    // to come after Tight, or it would be overwritten.
    g->setContentsMargins(4, 2, 4, 4);
    return f.GroupBox1;
}

// ---- "Инфо"

QLabel* Readout(const char* name, const QString& text, QWidget* parent)
{
    // Numbers and units, rewritten every pass: plain text, selectable to be copied.
    QLabel* label = Named(new TReadoutLabel(text, parent), name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A tenth smaller than the controls' texts, so that a channel's readout line (three
    // levels with their units) fits half the tab's width.
    QFont font = label->font();
    // Scales whatever size the label inherited, so a 10 point font becomes 9 points.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    // The font must be final before FixSize is called, because the label's height is computed from
    // its line spacing.
    label->setFont(font);
    return label;
}

} // namespace

QWidget* BuildLinkTab(TfrmOsc& f)
{
    auto* page = Named(new QWidget, "tsLink");
    auto* grid = new QGridLayout(page);
    BuildAddressFields(f, page, grid);
    BuildModuleSelectors(f, page, grid);
    // Rows 0 to 6 are in use. The empty row 7 takes the spare height, so the controls stay packed
    // at the top.
    grid->setRowStretch(7, 1);
    return page;
}

QWidget* BuildDeviceTab(TfrmOsc& f)
{
    auto* page = Named(new QWidget, "tsAVH");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(TimebaseRow(f, page));
    left->addWidget(HorizontalScaleGroup(f, page));
    left->addWidget(VerticalScaleGroup(f, page));
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    // The trigger group gets the spare height of the right column, which lets its track bar grow
    // to match the three blocks on the left.
    right->addWidget(TriggerGroup(f, page), 1);
    right->addWidget(BandAndRunRow(f, page));
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(ResultsGroup(f, page), 1, 0, 1, 2);
    grid->addWidget(FileGroup(f, page), 2, 0, 1, 2);
    // Spare width is shared 3 to 2, so 300 pixels split into about 180 and 120 unless a control
    // needs more. The groups below span both columns.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* BuildAchTab(TfrmOsc& f)
{
    auto* page = Named(new QWidget, "tsACH");
    auto* v = new QVBoxLayout(page);
    f.gbACH = Group("gbACH", QStringLiteral("АЧХ первичных преобразователей"), page);
    auto* g = new QGridLayout(f.gbACH);
    // The object names count channels from 1 while the arrays count from 0: index 0 gets lbACH1
    // and cbACH1. Each table needs a name for every channel up to kMaxKan.
    static const char* const labels[kMaxKan] = {"lbACH1", "lbACH2", "lbACH3", "lbACH4"};
    static const char* const boxes[kMaxKan] = {"cbACH1", "cbACH2", "cbACH3", "cbACH4"};
    for (int i = 0; i < kMaxKan; ++i) {
        f.lbACHn[i] = Named(new QLabel(QString("[%1]").arg(i + 1), f.gbACH), labels[i]);
        f.cbACH[i] = Selector(boxes[i], {kNone}, 0, f.gbACH);
        g->addWidget(f.lbACHn[i], i, 0);
        g->addWidget(f.cbACH[i], i, 1);
    }
    g->setColumnStretch(1, 1);  // room for the transducer keys
    f.btACH = Named(new QPushButton(QStringLiteral("Задать"), f.gbACH), "btACH");
    // The channels occupy rows 0 to kMaxKan - 1, so row kMaxKan is the first free one below them.
    g->addWidget(f.btACH, kMaxKan, 1, Qt::AlignRight);
    f.Label9 = Named(new QLabel(QStringLiteral(
        "Коррекция АЧХ результатов измерений с использованием АЧХ первичных "
        "преобразователей осуществляется только в режиме FFT"), page), "Label9");
    // Without wrapping, the note would ask for the width of its whole sentence and force the page
    // wider.
    f.Label9->setWordWrap(true);
    v->addWidget(f.gbACH);
    v->addWidget(f.Label9);
    v->addStretch();
    return page;
}

// The readouts keep one size whatever they read, so that a new text never asks the tab
// for a new layout (a selectable label would lay its text out again for every size
// question): each is as tall as the most lines its texts take with four channels.
namespace {

// The height is the line count times the font's line spacing plus 4 pixels: 5 lines at a spacing
// of 14 give 74. The label does not grow afterwards, so a longer text is cut off.
void FixSize(QLabel* label, int width, int lines)
{
    label->setFixedSize(width, lines * QFontMetrics(label->font()).lineSpacing() + 4);
}

} // namespace

QWidget* BuildInfoTab(TfrmOsc& f)
{
    auto* page = Named(new QWidget, "tsDebug");
    auto* g = new QGridLayout(page);
    constexpr int kGap = 4;
    g->setContentsMargins(kGap, kGap, kGap, kGap);
    g->setSpacing(kGap);
    // The tab widget's frame takes a few pixels of its width from the page.
    const int pageW = f.pcMain->width() - 2 * kGap;
    const int wide = pageW - 2 * kGap;
    // Two halves and the gap fill the wide width. If pcMain is 420 wide, pageW is 412, wide is 404
    // and half is 200, and 200 + 4 + 200 is 404 again. The widths are computed once and do not
    // follow a later resize.
    const int half = (wide - kGap) / 2;
    f.LbStat = Readout("LbStat", QStringLiteral("ПАРАМЕТРЫ:"), page);
    f.lbSIG = Readout("lbSIG", QStringLiteral("СИГНАЛ:"), page);
    f.LbIzm = Readout("LbIzm", QStringLiteral("МАРКЕР:"), page);
    f.LbLink = Readout("LbLink", QStringLiteral("ВРЕМЯ:"), page);
    f.LbSpec = Readout("LbSpec", QStringLiteral("ПАРАМЕТРЫ:"), page);
    f.LbSpec->hide();
    // Automatic measurements: a panel of their own below the readouts.
    f.LbMeas = Readout("LbMeas", QStringLiteral("ИЗМЕРЕНИЯ:"), page);
    // One header line and three lines per channel make 13 lines for four channels. A line added to
    // the readout's text needs this count raised too.
    FixSize(f.LbStat, half, 1 + 3 * kMaxKan);   // the header, RBW, Points and Span
    FixSize(f.lbSIG, half, 1 + 3 * kMaxKan);
    FixSize(f.LbIzm, half, 5);                  // a spectrum's marker reading
    FixSize(f.LbLink, half, 4);
    FixSize(f.LbMeas, wide, 2 + kMaxKan);       // the header, the legend, the channels
    // A fixed-size label in a larger cell would be centred by the layout; this alignment pins each
    // one to the top left of its cell.
    const Qt::Alignment corner = Qt::AlignLeft | Qt::AlignTop;
    g->addWidget(f.LbStat, 0, 0, corner);
    g->addWidget(f.lbSIG, 0, 1, corner);
    g->addWidget(f.LbIzm, 1, 0, corner);
    g->addWidget(f.LbLink, 1, 1, corner);
    g->addWidget(f.LbMeas, 2, 0, 1, 2, corner);
    g->setRowStretch(3, 1);
    return page;
}
