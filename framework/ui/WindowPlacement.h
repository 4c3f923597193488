// Where windows go: the main window inside the screen's available area at any scale factor, and
// document windows wholly inside the MDI area, new, cascaded or tiled.
#pragma once

class QMdiArea;
class QMdiSubWindow;
class QRect;
class QScreen;
class QSize;
class QWidget;

// The main window's size before anything is known of the user's wishes: 800 × 600, or less
// where the screen's available area is smaller.
QSize AfxDefaultFrameSize(const QWidget* pWindow);
// rcWanted (the window's frame, in device-independent pixels) moved and, if need be, shrunk so
// that it lies wholly inside the available area of the screen that holds most of it.
QRect AfxFitToScreen(const QRect& rcWanted, const QScreen* pScreen);
// A new document window: three quarters of the area, one title bar's step down and right from the
// previous window, back at the top-left corner where it would not fit.
void AfxPlaceNewChild(QMdiArea* pArea, QMdiSubWindow* pNew);
// Cascade: the windows one title bar apart, each as large as the area allows with the others'
// title bars showing (never less than half the area).
void AfxCascadeChildren(QMdiArea* pArea);
// Tile: side by side (bVertical) or one above another, in a grid when there are more than three.
void AfxTileChildren(QMdiArea* pArea, bool bVertical);
