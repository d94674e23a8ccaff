// The bench tools on the form: the cursor lines and their readout over the plot, the
// statistics panel under it, the buttons of both in the channel group (visible whatever
// the tab), and the glows of the fields that take typed values.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include "app/FormParts.h"
#include "app/MainWindow.h"
#include "platform/GlowEffect.h"
#include "platform/Image.h"
#include "platform/Line.h"

namespace {

constexpr uint32_t kCursorColour = 0xFFEE82EE;  // violet: no trace, marker or trigger has it
constexpr int kCursorGrab = 7;                   // columns the pointer catches a cursor by
constexpr int kStatPanelH = 118;
const QColor kNoValueGlow(0xFF, 0x00, 0x00);

TLine* CursorLine(TfrmOsc& f, const char* name, Qt::PenStyle style)
{
    auto* line = Named(new TLine(Qt::Vertical, kCursorColour, 1, style, f.Im), name);
    line->setGeometry(0, 0, kCursorGrab, 100);
    line->setCursor(Qt::SizeHorCursor);
    line->hide();
    return line;
}

QLabel* CursorReadout(QWidget* parent)
{
    auto* label = Named(new QLabel(parent), "LbCursors");
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #EE82EE; background: rgba(0, 0, 0, 160); padding: 2px 4px;"));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    // The plot under it keeps the pointer.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

QPushButton* ToggleButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setCheckable(true);
    return b;
}

} // namespace

void BuildCursorLines(TfrmOsc& f)
{
    f.LineCurA = CursorLine(f, "LineCurA", Qt::SolidLine);
    f.LineCurB = CursorLine(f, "LineCurB", Qt::DashLine);
    f.LbCursors = CursorReadout(f.Panel1);
}

void BuildStatPanel(TfrmOsc& f, QWidget* client)
{
    f.pnStat = Named(new QFrame(client), "pnStat");
    f.pnStat->setFrameShape(QFrame::StyledPanel);
    f.pnStat->resize(f.Panel1->width(), kStatPanelH);
    auto* h = new QHBoxLayout(f.pnStat);
    h->setContentsMargins(4, 2, 4, 2);
    f.LbStatMeas = Named(new QLabel(f.pnStat), "LbStatMeas");
    f.LbStatMeas->setTextFormat(Qt::PlainText);
    f.LbStatMeas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.LbStatMeas->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(f.LbStatMeas->font().pointSizeF() * 0.85);
    f.LbStatMeas->setFont(mono);
    auto* scroll = new QScrollArea(f.pnStat);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(f.LbStatMeas);
    scroll->setWidgetResizable(true);
    f.btStatReset = Named(new QPushButton(QStringLiteral("Сброс"), f.pnStat), "btStatReset");
    h->addWidget(scroll, 1);
    h->addWidget(f.btStatReset, 0, Qt::AlignTop);
    f.pnStat->hide();
}

QWidget* BenchToolsRow(TfrmOsc& f, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    f.btCursors = ToggleButton("btCursors", QStringLiteral("Курсоры A/B"), row);
    f.btStat = ToggleButton("btStat", QStringLiteral("Статистика"), row);
    h->addWidget(f.btCursors);
    h->addWidget(f.btStat);
    return row;
}

void BuildFieldGlows(TfrmOsc& f)
{
    f.geEdTime = Named(new TGlowEffect(f.edTime, kNoValueGlow, &f), "geEdTime");
    f.geEdYU = Named(new TGlowEffect(f.edYU, kNoValueGlow, &f), "geEdYU");
}
