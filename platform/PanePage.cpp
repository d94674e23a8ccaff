/*
 * Samples what the tab widget draws under a page and, if that is one opaque colour, makes it the
 * page's own background. An event filter on both widgets repeats this when size, place, style or
 * palette changes.
 */
#include "platform/PanePage.h"

#include <QEvent>
#include <QImage>
#include <QTabWidget>

namespace {

// The one colour the tab widget itself draws where the page stands, if it is one.
bool PaneColour(QTabWidget* tabs, QWidget* page, QColor& colour)
{
    const QRect at(page->mapTo(tabs, QPoint(0, 0)), page->size());
    if (at.isEmpty()) return false;
    QImage pane(at.size(), QImage::Format_ARGB32);
    pane.fill(Qt::transparent);
    // Without DrawChildren the page and its contents stay out of the sample. The region's top left
    // lands at the image's origin: for a page at (2, 30), that point becomes pixel (0, 0).
    tabs->render(&pane, QPoint(), QRegion(at), QWidget::DrawWindowBackground);
    const QRgb first = pane.pixel(0, 0);
    // Anything but full alpha means the pane does not cover this spot by itself.
    if (qAlpha(first) != 255) return false;
    for (int y = 0; y < pane.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pane.constScanLine(y));
        for (int x = 0; x < pane.width(); ++x)
            if (row[x] != first) return false;
    }
    colour = QColor::fromRgb(first);
    return true;
}

class TPaneFollower : public QObject {
public:
    // Owned by the page, and deleted with it.
    TPaneFollower(QTabWidget* tabs, QWidget* page) : QObject(page), tabs_(tabs), page_(page)
    {
        tabs->installEventFilter(this);
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        const bool fromTabs =
            watched == tabs_ && (t == QEvent::PaletteChange || t == QEvent::StyleChange);
        const bool fromPage =
            watched == page_ && (t == QEvent::Show || t == QEvent::Resize || t == QEvent::Move);
        // Events that Follow itself sets off arrive while busy_ is true and start no second run.
        if ((fromTabs || fromPage) && !busy_) Follow();
        return false;
    }

private:
    void Follow()
    {
        busy_ = true;
        // The page drawn clear first: what lies under it is then the pane alone.
        page_->setAutoFillBackground(false);
        // An empty palette drops the colour set last time, so the copy taken below starts from the
        // inherited colours.
        page_->setPalette(QPalette());
        QColor colour;
        if (page_->isVisible() && PaneColour(tabs_, page_, colour)) {
            QPalette p = page_->palette();
            p.setColor(QPalette::Window, colour);
            page_->setPalette(p);
            page_->setAutoFillBackground(true);
        }
        busy_ = false;
    }

    QTabWidget* tabs_;
    QWidget* page_;
    bool busy_ = false;
};

} // namespace

void PaintPaneColour(QTabWidget* tabs, QWidget* page)
{
    new TPaneFollower(tabs, page);
}
