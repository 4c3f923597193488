/*
 * Places the main window and the MDI document windows. The free functions work in the MDI area's
 * viewport coordinates on the sub-windows that are shown and not minimised, in creation order,
 * using a title bar's height as the step between windows. CFrameWnd's LoadFramePlacement stores
 * the profile section's name in m_strPlacementSection and fits the saved frame onto the screen.
 * SaveFramePlacement writes the same keys back to that section, so it writes nothing unless a load
 * with a non-empty section came first.
 */
#include "WindowPlacement.h"

#include "FrameWnd.h"
#include "WinApp.h"

#include <QMainWindow>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The windows that take part in cascading and tiling: shown and not minimised.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* pArea) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* pSub : pArea->subWindowList(QMdiArea::CreationOrder))
        if (!pSub->isHidden() && !pSub->isMinimized()) windows << pSub;
    return windows;
}

// One step of a cascade: the height of a sub-window's title bar.
int TitleStep(const QMdiSubWindow* pSub) {
    // At least 16 pixels, so a style that reports no title bar still steps each window and the
    // cascade never divides by zero.
    return std::max(16, pSub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pSub));
}

void Restore(QMdiSubWindow* pSub) {
    if (pSub->isMaximized()) pSub->showNormal();
}
} // namespace

QSize AfxDefaultFrameSize(const QWidget* pWindow) {
    // About nine tenths of the available area bounds the default: a 1024 × 560 available area
    // gives 800 × 504, and with no window or screen the result stays 800 × 600.
    QSize size(800, 600);
    if (const QScreen* pScreen = pWindow ? pWindow->screen() : nullptr)
        size = size.boundedTo(pScreen->availableGeometry().size() * 9 / 10);
    return size;
}

QRect AfxFitToScreen(const QRect& rcWanted, const QScreen* pScreen) {
    if (!pScreen) return rcWanted;
    const QRect area = pScreen->availableGeometry();
    QRect rc(rcWanted.topLeft(), rcWanted.size().boundedTo(area.size()));
    // QRect's right is left + width − 1, hence the + 1: in an area 0..1919, a rect 1000 wide at x
    // 1500 moves to x 920; shrinking first keeps the clamp's bounds in order.
    rc.moveLeft(std::clamp(rc.left(), area.left(), area.right() - rc.width() + 1));
    rc.moveTop(std::clamp(rc.top(), area.top(), area.bottom() - rc.height() + 1));
    return rc;
}

void AfxPlaceNewChild(QMdiArea* pArea, QMdiSubWindow* pNew) {
    const QSize area = pArea->viewport()->size();
    const QSize size(std::max(area.width() * 3 / 4, 120), std::max(area.height() * 3 / 4, 90));
    QPoint pos(0, 0);
    const QList<QMdiSubWindow*> windows = ArrangedWindows(pArea);
    // Walks from the newest window back, skipping the new window itself and maximised ones; the
    // first other window sets the position one step down and right of it, so a 24 step from (0, 0)
    // gives (24, 24).
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it == pNew || (*it)->isMaximized()) continue;
        const int nStep = TitleStep(*it);
        pos = (*it)->pos() + QPoint(nStep, nStep);
        break;
    }
    if (pos.x() + size.width() > area.width() || pos.y() + size.height() > area.height()) pos = QPoint(0, 0);
    pNew->setGeometry(QRect(pos, size.boundedTo(area)));
}

void AfxCascadeChildren(QMdiArea* pArea) {
    const QList<QMdiSubWindow*> windows = ArrangedWindows(pArea);
    if (windows.isEmpty()) return;
    const QSize area = pArea->viewport()->size();
    const int nStep = TitleStep(windows.front());
    // As many steps as fit while each window keeps at least half of the area; then start over.
    const int nFit = std::max(1, std::min(area.width(), area.height()) / 2 / nStep);
    // Worked: a 1000 × 800 viewport with a 24 step gives nFit 16. Five windows give nSteps 4, each
    // window 904 × 704 at 0, 24 … 96. Twenty windows give nSteps 15 and 640 × 440, and windows 16
    // to 19 start again at 0.
    const int nSteps = std::min<int>(static_cast<int>(windows.size()), nFit) - 1;
    const QSize size(area.width() - nSteps * nStep, area.height() - nSteps * nStep);
    for (int i = 0; i < windows.size(); ++i) {
        Restore(windows[i]);
        const int n = i % (nSteps + 1);
        windows[i]->setGeometry(QRect(QPoint(n * nStep, n * nStep), size));
        windows[i]->raise();
    }
    pArea->setActiveSubWindow(windows.back());
}

void AfxTileChildren(QMdiArea* pArea, bool bVertical) {
    const QList<QMdiSubWindow*> windows = ArrangedWindows(pArea);
    if (windows.isEmpty()) return;
    const QSize area = pArea->viewport()->size();
    const int n = static_cast<int>(windows.size());
    int nColumns = 1;
    int nRows = 1;
    if (n <= 3) {
        (bVertical ? nColumns : nRows) = n;
    } else {
        // Above three windows the grid is nearly square: five windows give three columns and two
        // rows, and the second row holds two windows, each half the width.
        nColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        nRows = (n + nColumns - 1) / nColumns;
    }
    for (int i = 0; i < n; ++i) {
        const int nColumn = i % nColumns;
        const int nRow = i / nColumns;
        // The last row's windows share its width.
        const int nInRow = nRow == nRows - 1 ? n - nRow * nColumns : nColumns;
        // Edges come from width × index / count, so neighbours share an edge and rounding leaves
        // no gap: width 1000 with three columns gives 0, 333, 666, 1000.
        const int x0 = area.width() * nColumn / nInRow;
        const int x1 = area.width() * (nColumn + 1) / nInRow;
        const int y0 = area.height() * nRow / nRows;
        const int y1 = area.height() * (nRow + 1) / nRows;
        Restore(windows[i]);
        windows[i]->setGeometry(QRect(x0, y0, x1 - x0, y1 - y0));
    }
}

// ---- CFrameWnd's placement in the profile

namespace {
// Room for the window manager's title bar and borders around the window's client area.
constexpr int kDecorationTop = 32;
constexpr int kDecorationSide = 8;
} // namespace

void CFrameWnd::LoadFramePlacement(const char* lpszSection) {
    // A null section becomes empty, and with an empty section neither this load nor
    // SaveFramePlacement does anything.
    m_strPlacementSection = lpszSection ? lpszSection : "";
    QMainWindow* pMain = GetMainWindow();
    CWinApp* pApp = AfxGetWinApp();
    if (!pMain || !pApp || m_strPlacementSection.IsEmpty()) return;
    const char* pszSection = m_strPlacementSection.GetString();
    ShowControlBar(AFX_IDW_TOOLBAR, pApp->GetProfileInt(pszSection, "ToolBar", 1) != 0);
    ShowControlBar(AFX_IDW_STATUS_BAR, pApp->GetProfileInt(pszSection, "StatusBar", 1) != 0);

    const QScreen* pScreen = pMain->screen();
    QRect wanted;
    int x = 0, y = 0, cx = 0, cy = 0;
    const CString strWindow = pApp->GetProfileString(pszSection, "Window", "");
    if (std::sscanf(strWindow.GetString(), "%d %d %d %d", &x, &y, &cx, &cy) == 4 && cx > 0 && cy > 0) {
        wanted = QRect(x, y, cx, cy);
    } else {
        wanted = QRect(QPoint(0, 0), AfxDefaultFrameSize(pMain));
        if (pScreen) wanted.moveCenter(pScreen->availableGeometry().center());
    }
    // The frame, decorations included, must fit: fit that, then take the client area back out.
    const QMargins decorations(kDecorationSide, kDecorationTop, kDecorationSide, kDecorationSide);
    // QRect + QMargins grows the rect: a saved 800 × 600 at (100, 100) becomes a frame of 816 ×
    // 640 at (92, 68), is fitted, and then shrinks by the same margins.
    const QRect fitted = AfxFitToScreen(wanted + decorations, pScreen) - decorations;
    pMain->setGeometry(fitted);
    if (pApp->GetProfileInt(pszSection, "Maximized", 0) != 0)
        pMain->setWindowState(pMain->windowState() | Qt::WindowMaximized);
}

void CFrameWnd::SaveFramePlacement() {
    QMainWindow* pMain = GetMainWindow();
    CWinApp* pApp = AfxGetWinApp();
    if (!pMain || !pApp || m_strPlacementSection.IsEmpty()) return;
    const char* pszSection = m_strPlacementSection.GetString();
    const bool bMaximized = pMain->isMaximized();
    // A maximised or minimised frame saves its normal geometry, so the next load restores that
    // size and applies only the Maximized flag on top of it.
    const QRect rc = bMaximized || pMain->isMinimized() ? pMain->normalGeometry() : pMain->geometry();
    char szWindow[64];
    std::snprintf(szWindow, sizeof szWindow, "%d %d %d %d", rc.x(), rc.y(), rc.width(), rc.height());
    CProfileTransaction transaction(pApp);
    if (rc.isValid()) pApp->WriteProfileString(pszSection, "Window", szWindow);
    pApp->WriteProfileInt(pszSection, "Maximized", bMaximized ? 1 : 0);
    pApp->WriteProfileInt(pszSection, "ToolBar", IsControlBarVisible(AFX_IDW_TOOLBAR) ? 1 : 0);
    pApp->WriteProfileInt(pszSection, "StatusBar", IsControlBarVisible(AFX_IDW_STATUS_BAR) ? 1 : 0);
    transaction.Commit();
}
