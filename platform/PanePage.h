// A tab page that paints the pane's own plain colour itself. A page left clear lets the
// tab widget draw its pane under every child that is drawn again, through the style,
// many times a second under readouts that change. Filled with exactly the colour the
// pane shows there, the page covers the pane and nothing changes on the screen; where
// the style draws the pane in more than one colour under the page, the page stays clear.
#pragma once

class QTabWidget;
class QWidget;

// Follows the page's size and the tab widget's palette and style.
void PaintPaneColour(QTabWidget* tabs, QWidget* page);
