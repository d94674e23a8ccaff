#include <QAbstractItemView>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/Image.h"
#include "platform/LargePages.h"
#include "platform/PanePage.h"
#include "platform/Line.h"
#include "platform/RadioGroup.h"
#include "platform/ReadoutLabel.h"
#include "platform/StepButton.h"
#include "platform/Tag.h"
#include "platform/Timer.h"

namespace {

// One action on a fresh combo box, with the number of Change signals it may cause and the index it
// must leave, -1 for no selection.
struct ComboCase {
    const char* name;
    std::function<void(TComboBox&)> act;
    int changes;
    int index;
};

// Each case starts from "a", "b", "c" with "b" selected.
TEST(ComboBox, ChangeFiresForSelectionsOnly)
{
    const ComboCase cases[] = {
        {"select another", [](TComboBox& c) { c.SetItemIndex(2); }, 1, 2},
        {"select the same", [](TComboBox& c) { c.SetItemIndex(1); }, 0, 1},
        {"select none", [](TComboBox& c) { c.setCurrentIndex(-1); }, 1, -1},
        {"insert before", [](TComboBox& c) { c.insertItem(0, "x"); }, 0, 2},
        {"insert after", [](TComboBox& c) { c.addItem("d"); }, 0, 1},
        {"remove before", [](TComboBox& c) { c.removeItem(0); }, 0, 0},
        {"remove after", [](TComboBox& c) { c.removeItem(2); }, 0, 1},
        {"remove selected", [](TComboBox& c) { c.removeItem(1); }, 0, -1},
        {"remove selected, select its neighbour",
         [](TComboBox& c) {
             // Removing "b" leaves nothing selected and moves "c" to index 1. Selecting 1 is then
             // a real change from -1, although the number equals the one before the removal.
             c.removeItem(1);
             c.SetItemIndex(1);
         },
         1, 1},
        {"clear", [](TComboBox& c) { c.clear(); }, 0, -1},
        {"clear and refill",
         [](TComboBox& c) {
             c.clear();
             // A plain QComboBox would select the first item added to an empty box; here the
             // refill must leave the index at -1.
             c.addItems({"p", "q"});
         },
         0, -1},
        {"clear, refill, select",
         [](TComboBox& c) {
             c.clear();
             c.addItems({"p", "q"});
             // The index goes from -1 to 0, so this one call accounts for the single Change of the
             // case.
             c.SetItemIndex(0);
         },
         1, 0},
    };
    for (const ComboCase& k : cases) {
        TComboBox combo;
        combo.addItems({"a", "b", "c"});
        combo.SetItemIndex(1);
        // Attached after the setup, so selecting "b" is not counted.
        QSignalSpy spy(&combo, &TComboBox::Change);
        k.act(combo);
        EXPECT_EQ(spy.count(), k.changes) << k.name;
        EXPECT_EQ(combo.ItemIndex(), k.index) << k.name;
        // With no selection the text must be empty. Otherwise it is that of the item now at the
        // index: after "x" is inserted in front, index 2 still reads "b".
        EXPECT_EQ(combo.Selected(), k.index < 0 ? QString() : combo.itemText(k.index)) << k.name;
    }
}

TEST(ComboBox, FirstItemsLeaveNoSelection)
{
    TComboBox combo;
    QSignalSpy spy(&combo, &TComboBox::Change);
    combo.addItem("a");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Selected(), QString());
    EXPECT_EQ(spy.count(), 0);
}

TEST(ComboBox, UserChoiceInThePopupFiresOnce)
{
    TComboBox combo;
    combo.addItems({"a", "b", "c"});
    // Starts at 0, so that two steps down in the popup end at index 2.
    combo.SetItemIndex(0);
    combo.show();
    QSignalSpy spy(&combo, &TComboBox::Change);
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // The keys go to the popup's view, so its window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClick(view, Qt::Key_Down);  // moving the highlight is no choice yet
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(spy.count(), 1);
}

TEST(Timer, EnabledAndInterval)
{
    TTimer timer(10000, false);
    timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may shift its end by 5 %
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 10000);
    timer.SetInterval(20000);  // a stopped timer stays stopped
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    // Leaves about 19700 ms of the 20000, which is below the 19800 checked next. Had the second
    // SetEnabled restarted the timer, about 20000 would remain.
    QThread::msleep(300);
    timer.SetEnabled(true);  // keeps running from where it was
    EXPECT_LT(timer.remainingTime(), 19800);
    timer.SetInterval(30000);  // restarts with the new period
    // A restart leaves about 30000 ms; carrying over the 300 ms already spent would leave about
    // 29700 and fail.
    EXPECT_GT(timer.remainingTime(), 29800);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());

    TTimer fast(1, true);
    QSignalSpy ticks(&fast, &QTimer::timeout);
    // Runs the event loop until the first tick; 5000 ms is only the limit for a slow machine.
    EXPECT_TRUE(ticks.wait(5000));
}

TEST(StepButton, ReportsEachMouseButtonAndLooksPressed)
{
    TStepButton button("20 мс");
    button.show();
    QSignalSpy spy(&button, &TStepButton::MouseDown);
    // QAbstractButton by itself goes down for the left button only, so the right and middle ones
    // show what the class adds.
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(&button, b);
        EXPECT_TRUE(button.isDown()) << int(b);
        QTest::mouseRelease(&button, b);
        EXPECT_FALSE(button.isDown()) << int(b);
    }
    // Stops the test here if a signal is absent, since the lines below index the spy.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(spy[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(spy[2][0].value<Qt::MouseButton>(), Qt::MiddleButton);

    button.setEnabled(false);
    // A disabled button must not report the press, so the count stays at 3.
    QTest::mousePress(&button, Qt::RightButton);
    EXPECT_EQ(spy.count(), 3);
}

// The colour of the effect the widget carries now, or an invalid colour when it has none or one of
// another kind.
QColor ShownGlow(const QWidget& w)
{
    auto* e = qobject_cast<QGraphicsDropShadowEffect*>(w.graphicsEffect());
    return e ? e->color() : QColor();
}

TEST(GlowEffect, TwoGlowsOnOneWidget)
{
    QWidget button;
    auto green = std::make_unique<TGlowEffect>(&button, Qt::green);
    auto red = std::make_unique<TGlowEffect>(&button, Qt::red);
    // A new glow starts switched off and puts no effect on the widget.
    EXPECT_EQ(button.graphicsEffect(), nullptr);
    green->SetEnabled(true);
    EXPECT_EQ(ShownGlow(button), QColor(Qt::green));
    red->SetEnabled(true);
    EXPECT_EQ(ShownGlow(button), QColor(Qt::red));
    // Green was never switched off, only covered by red, so it must come back when red goes.
    red->SetEnabled(false);
    EXPECT_EQ(ShownGlow(button), QColor(Qt::green));
    red->SetEnabled(true);
    green.reset();  // a deleted glow that is not shown changes nothing
    EXPECT_EQ(ShownGlow(button), QColor(Qt::red));
    // Green is already deleted, so there is no other glow to fall back to and the widget ends
    // without an effect.
    red.reset();
    EXPECT_EQ(button.graphicsEffect(), nullptr);

    auto widget = std::make_unique<QWidget>();
    TGlowEffect orphan(widget.get(), Qt::blue);
    orphan.SetEnabled(true);
    widget.reset();  // the glow outlives its widget
    // The glow must notice that its widget is gone: switching it off may not touch the deleted
    // object, and Target gives null.
    orphan.SetEnabled(false);
    EXPECT_EQ(orphan.Target(), nullptr);
}

TEST(RadioGroup, ChangeOnEveryIndexChange)
{
    TRadioGroup group("Интерфейс", {"LAN", "USB", "GPIB"});
    group.show();
    QSignalSpy spy(&group, &TRadioGroup::Change);
    EXPECT_EQ(group.Count(), 3);
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(1);
    // Repeating the index is no change, so the two calls give one signal.
    group.SetItemIndex(1);
    EXPECT_EQ(spy.count(), 1);
    auto buttons = group.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 3);
    // The third button stands for index 2; a click must move the index and signal just as
    // SetItemIndex does.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(spy.count(), 2);
    // Going back to no selection counts as a change once; the repeat does not.
    group.SetItemIndex(-1);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(spy.count(), 3);
}

// Stands in for the image under a line and keeps the position of the last press, (-1, -1) until
// there is one.
class PressRecorder : public QWidget {
public:
    QPoint last{-1, -1};

protected:
    void mousePressEvent(QMouseEvent* e) override { last = e->position().toPoint(); }
};

TEST(Line, MouseEventsReachTheImageBelow)
{
    PressRecorder image;
    image.resize(200, 100);
    TLine line(Qt::Vertical, 0xFFFF0000, 1, Qt::DashLine, &image);
    line.setGeometry(50, 0, 3, 100);
    image.show();
    // The press is at (1, 40) within the line, whose left edge is at x = 50, so the parent must
    // see it at (51, 40) in its own coordinates.
    QTest::mousePress(&line, Qt::LeftButton, {}, QPoint(1, 40));
    EXPECT_EQ(image.last, QPoint(51, 40));
}

TEST(Line, PaintsItsStrokeAlongTheLongSide)
{
    TLine line(Qt::Horizontal, 0xFF00FF00, 1, Qt::SolidLine);
    line.resize(20, 3);
    QImage shot(line.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so pixels off the stroke stay
    // transparent.
    line.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // Half of the height 3 is 1.5, which puts a stroke one pixel wide in row 1, from the first
    // column to the last; row 0 stays empty.
    EXPECT_EQ(shot.pixel(0, 1), 0xFF00FF00u);
    EXPECT_EQ(shot.pixel(19, 1), 0xFF00FF00u);
    EXPECT_EQ(qAlpha(shot.pixel(10, 0)), 0);
}

// Each line of the plot, kept once drawn, lays the pixels of its pen over what lies
// under it, as drawing the stroke there does, also after its colour or size changes.
TEST(Line, KeptStrokeIsThePensStroke)
{
    const struct {
        Qt::Orientation orientation;
        int thickness;
        Qt::PenStyle style;
        QSize size;
    } lines[] = {
        {Qt::Vertical, 1, Qt::SolidLine, {3, 100}},
        {Qt::Horizontal, 1, Qt::DashLine, {100, 3}},
        {Qt::Horizontal, 2, Qt::DotLine, {535, 4}},
        {Qt::Horizontal, 2, Qt::DotLine, {77, 5}},
        {Qt::Vertical, 2, Qt::SolidLine, {4, 60}},
        {Qt::Horizontal, 3, Qt::SolidLine, {60, 6}},
    };
    auto under = [](QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, 0xFF000000u | uint32_t(x * 7919 + y * 104729));
        return image;
    };
    auto stroked = [&](const auto& l, uint32_t argb, QSize size) {
        QImage image = under(size);
        QPainter p(&image);
        QPen pen(QColor::fromRgba(argb));
        pen.setWidth(l.thickness);
        pen.setStyle(l.style);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        if (l.orientation == Qt::Horizontal)
            p.drawLine(QPointF(0, size.height() / 2.0), QPointF(size.width(), size.height() / 2.0));
        else
            p.drawLine(QPointF(size.width() / 2.0, 0), QPointF(size.width() / 2.0, size.height()));
        return image;
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l.size.width() << "x" << l.size.height() << " style " << int(l.style));
        TLine line(l.orientation, 0xFFFF0000, l.thickness, l.style);
        line.resize(l.size);
        for (int pass = 0; pass < 2; ++pass) {
            QImage shot = under(l.size);
            line.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_EQ(shot, stroked(l, 0xFFFF0000, l.size)) << "pass " << pass;
        }
        // The first row (column) of the stroke is the one the line says.
        QImage alone(l.size, QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        line.render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        const bool across = l.orientation == Qt::Horizontal;
        int first = -1;
        for (int k = 0; k < (across ? l.size.height() : l.size.width()) && first < 0; ++k)
            for (int along = 0; along < (across ? l.size.width() : l.size.height()); ++along)
                if (qAlpha(across ? alone.pixel(along, k) : alone.pixel(k, along)) != 0) {
                    first = k;
                    break;
                }
        EXPECT_EQ(first, line.StrokeOffset());
        line.SetStrokeColor(0xFF7CFC00);
        line.resize(l.size + QSize(1, 1));
        QImage shot = under(line.size());
        line.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(shot, stroked(l, 0xFF7CFC00, line.size()));
    }
}

TEST(ImageAndTag, BitmapSizeAndTag)
{
    TImage im;
    // A negative side gives a null bitmap instead of a failure.
    im.SetBitmapSize(-5, 10);
    EXPECT_TRUE(im.Bitmap().isNull());
    im.SetBitmapSize(30, 20);
    EXPECT_EQ(im.Bitmap().size(), QSize(30, 20));
    EXPECT_EQ(im.Bitmap().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(im.Bitmap().pixel(5, 5), 0u);

    // With a background the bitmap starts in it, and the widget shows it unblended.
    im.SetBackground(0x802F4F4F);
    im.SetBitmapSize(30, 20);
    // The alpha 0x80 of the background is not kept: the bitmap starts opaque, even though its size
    // is the same as before.
    EXPECT_EQ(im.Bitmap().pixel(5, 5), 0xFF2F4F4Fu);
    im.Bitmap().setPixel(3, 4, 0xFFFF0000u);
    // Ten pixels wider than the bitmap, so that x = 35 lies outside it.
    im.resize(40, 20);
    const QImage shot = im.grab().toImage();
    EXPECT_EQ(shot.pixel(3, 4), 0xFFFF0000u);
    EXPECT_EQ(shot.pixel(35, 4), 0xFF2F4F4Fu);  // beyond the bitmap: the background

    // An object never tagged reads as 0, and so does a null pointer below.
    EXPECT_EQ(Tag(&im), 0);
    SetTag(&im, 7);
    EXPECT_EQ(Tag(&im), 7);
    EXPECT_EQ(Tag(nullptr), 0);
}

// On a screen of two device pixels per widget pixel the bitmap holds the device pixels
// and each reaches the screen as it is: nothing doubled, nothing smoothed. What the
// engine changed in the bitmap is sent to the screen as the widget pixels over it.
TEST(ImageAndTag, DeviceBitmapReachesTheScreenPixelForPixel)
{
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque);
        TImage im;
        if (opaque) im.SetBackground(0xFF2F4F4F);
        im.resize(12, 10);
        im.SetBitmapSize(12, 10, 2);
        EXPECT_EQ(im.Bitmap().size(), QSize(24, 20));
        QImage& bitmap = im.Bitmap();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x)
                bitmap.setPixel(x, y, (x + y) % 2 ? 0xFFFF0000u : 0xFF0000FFu);
        QImage screen(24, 20, QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(2);
        screen.fill(Qt::black);
        im.render(&screen);
        screen.setDevicePixelRatio(1);
        EXPECT_TRUE(screen == bitmap);
    }
    TImage im;
    im.SetBitmapSize(12, 10, 2);
    EXPECT_EQ(im.WidgetArea(QRect(3, 3, 1, 1)), QRect(1, 1, 1, 1));
    EXPECT_EQ(im.WidgetArea(QRect(4, 4, 2, 2)), QRect(2, 2, 1, 1));
    EXPECT_EQ(im.WidgetArea(QRect(3, 2, 2, 1)), QRect(1, 1, 2, 1));
    EXPECT_EQ(im.WidgetArea(QRect()), QRect());
}

} // namespace

// A plot-sized bitmap lies in memory of its own, aligned for large pages, and behaves
// as any image: drawn into, copied, and detached from its copy on the next write.
TEST(ImageAndTag, LargeBitmapIsAnOrdinaryImage)
{
    TImage im;
    im.SetBackground(0xFF2F4F4F);
    im.SetBitmapSize(700, 600);
    QImage& bitmap = im.Bitmap();
    ASSERT_EQ(bitmap.size(), QSize(700, 600));
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(bitmap.bytesPerLine(), 700 * 4);
    // 2u << 20 is 2 MiB. constBits is used because bits could detach the image and so change the
    // address.
    EXPECT_EQ(reinterpret_cast<quintptr>(bitmap.constBits()) % (2u << 20), 0u);
    EXPECT_EQ(bitmap.pixel(699, 599), 0xFF2F4F4Fu);

    // Shares the pixels until the painter writes; the write must then leave this copy with the old
    // colour.
    const QImage kept = bitmap;
    {
        QPainter p(&bitmap);
        p.fillRect(0, 0, 10, 10, Qt::red);
    }
    EXPECT_EQ(bitmap.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(kept.pixel(5, 5), 0xFF2F4F4Fu);
    im.SetBitmapSize(30, 20);  // the large block is given back; a small one is ordinary
    // The copy still holds its pixels after the widget has let go of them, so the memory must live
    // as long as an image that uses it.
    EXPECT_EQ(kept.pixel(699, 599), 0xFF2F4F4Fu);
    // A zero width or an invalid format yields a null image.
    EXPECT_EQ(LargePageImage(0, 10, QImage::Format_RGB32).isNull(), true);
    EXPECT_EQ(LargePageImage(640, 480, QImage::Format_Invalid).isNull(), true);
}

// A readout keeps its lines' glyphs between texts, put together from its characters'
// where it can; drawn plain it must stay what a plain label draws, pixel for pixel,
// through new texts, lines that stay, lines it must shape (kerned, joined, tabbed), a
// smaller font, an italic one and a text too big for it.
TEST(ReadoutLabel, DrawsAsAPlainLabelThroughChangingTexts)
{
    QLabel plain;
    TReadoutLabel readout(QString{});
    QFont small = plain.font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    const char* const texts[] = {
        "СИГНАЛ:\nUmin/ovr/max1=\n-154 мВ 8.44 мВ 125 мВ\n",
        "СИГНАЛ:\nUmin/ovr/max1=\n-98.1 мВ 2.32 мВ 98.9 мВ\nUmin/ovr/max2=\n0 В 1 мВ 2 мВ\n",
        "ВРЕМЯ:\n\nЦикл 26 мс\nОбработка 0 мс",
        "",
        "a line far too long for the label to hold it whole, so that it is clipped",
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12",
        "Freq1=500 МГц\n[1] 2.3 МГц  434 нс\nVAVA ffi e\u0301\nσ—∞ a\tb",
    };
    QFont italic(QStringLiteral("DejaVu Serif"), 13);
    italic.setItalic(true);
    for (const QFont& font : {plain.font(), small, italic})
        for (const char* text : texts) {
            for (QLabel* label : {&plain, static_cast<QLabel*>(&readout)}) {
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setFont(font);
                label->setFixedSize(150, 90);
                label->setText(QString::fromUtf8(text));
            }
            QImage a(150, 90, QImage::Format_ARGB32_Premultiplied), b = a;
            a.fill(Qt::white);
            b.fill(Qt::white);
            plain.render(&a);
            readout.render(&b);
            EXPECT_TRUE(a == b) << text;
        }
}

// Given its texts through Show, a readout sends only the glyphs that changed to be drawn
// again: what the screen then shows must be what drawing the whole window shows, through
// digits that change in place, lines that stay, shift, shrink, grow wider, change height,
// come and go, and in an italic font whose letters reach past their neighbours.
TEST(ReadoutLabel, PartsSentAloneLeaveTheScreenAsAWholeDrawing)
{
    QWidget window;
    window.setFixedSize(170, 110);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xEC, 0xF0));
    window.setPalette(pal);
    auto* readout = new TReadoutLabel(QString{}, &window);
    readout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    readout->setGeometry(5, 5, 160, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The pointer away: a selectable label is drawn by the label's own code.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(readout, &leave);
    const auto screenIsWhole = [&] {
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
        const QImage whole = window.grab().toImage();
        return screen.convertToFormat(QImage::Format_RGB32) == whole.convertToFormat(QImage::Format_RGB32);
    };
    const char* const texts[] = {
        "СИГНАЛ:\nUmin/ovr/max1=\n-154 мВ 8.44 мВ 125 мВ\nЦикл 26 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n-98.1 мВ 2.32 мВ 98.9 мВ\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n-98.1 мВ 2.31 мВ 98.9 мВ\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n-98.1 мВ 12.3 мВ 1.11 мВ\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n-1 мВ 2 мВ 3 мВ\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\nÅÇ ÿ gÉ\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n1f1 WfW ff\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n1x1 W W ffj\nЦикл 25 мс",
        // The j's ink reaches back into the 1's columns, its advance does not.
        "СИГНАЛ:\nUmin/ovr/max1=\n1  j\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n7  j\nЦикл 25 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n-154 мВ 8.44 мВ 125 мВ and a tail far too wide to fit\nЦикл 1 мс",
        "СИГНАЛ:\nUmin/ovr/max1=\n1\n2\n3",
        "СИГНАЛ:\n2",
        "СИГНАЛ:\n3",
    };
    QFont italic(QStringLiteral("DejaVu Serif"), 13);
    italic.setItalic(true);
    for (const QFont& font : {readout->font(), italic}) {
        readout->setFont(font);
        for (const char* text : texts) {
            readout->Show(QString::fromUtf8(text));
            QTest::qWait(20);
            EXPECT_EQ(readout->text(), QString::fromUtf8(text));
            EXPECT_TRUE(screenIsWhole()) << text << " in " << font.family().toStdString();
        }
    }
    // Texts given while it is out of sight show when it is shown again.
    readout->hide();
    readout->Show(QStringLiteral("СИГНАЛ:\n7"));
    readout->Show(QStringLiteral("СИГНАЛ:\n8"));
    readout->show();
    readout->Show(QStringLiteral("СИГНАЛ:\n9"));
    QTest::qWait(20);
    EXPECT_TRUE(screenIsWhole());
}

// A page that paints the pane's colour must leave every pixel of the tab widget as it
// was, on the screen too, and through a new palette.
TEST(PanePage, APageInThePanesColourChangesNoPixel)
{
    struct Tabs {
        QTabWidget tabs;
        QWidget* page = new QWidget;
        explicit Tabs(const QPalette& palette)
        {
            tabs.setPalette(palette);
            tabs.resize(220, 160);
            (new QLabel(QStringLiteral("ПАРАМЕТРЫ:\nFreq1=500 МГц"), page))->move(4, 4);
            tabs.addTab(new QWidget, QStringLiteral("Прибор"));
            tabs.addTab(page, QStringLiteral("Инфо"));
            tabs.setCurrentWidget(page);
            tabs.show();
        }
        QImage Screen() const
        {
            return tabs.screen()->grabWindow(tabs.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        }
    };
    QPalette warm = QApplication::palette();
    warm.setColor(QPalette::Button, QColor(0xF0, 0xD8, 0xC0));
    warm.setColor(QPalette::Window, QColor(0xE0, 0xC8, 0xB0));
    Tabs plain(QApplication::palette()), plainWarm(warm), filled(QApplication::palette());
    PaintPaneColour(&filled.tabs, filled.page);
    filled.tabs.setCurrentIndex(0);
    filled.tabs.setCurrentWidget(filled.page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&filled.tabs));
    QTest::qWait(20);
    EXPECT_TRUE(filled.page->autoFillBackground());
    EXPECT_TRUE(filled.tabs.grab().toImage() == plain.tabs.grab().toImage());
    EXPECT_TRUE(filled.Screen() == plain.Screen());
    // Here the style's pane under the page's edge is not of one colour: the page is
    // left clear, and the old colour must not stay.
    filled.tabs.setPalette(warm);
    QTest::qWait(20);
    EXPECT_FALSE(plainWarm.tabs.grab().toImage() == plain.tabs.grab().toImage());
    EXPECT_TRUE(filled.tabs.grab().toImage() == plainWarm.tabs.grab().toImage());
}
