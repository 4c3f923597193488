/*
 * Builds a frame's tool bar and status bar on Qt's QToolBar and QStatusBar. LoadBitmap cuts a
 * bitmap strip into 16×15 images. SetButtons then hands those images, in order, to the frame's
 * command action for each non-separator ID, so LoadBitmap must come first. An event filter shared
 * by the buttons keeps each button's tip equal to its command prompt and shows that prompt in the
 * frame's message pane. The status bar's first pane is the message pane. Each other pane is either
 * a keyboard indicator, lit by a 250 ms timer, or a pane whose text comes from the frame's command
 * updates in UpdatePaneTexts.
 */
#include "Bars.h"

#include "FrameWnd.h"
#include "KeyboardState.h"
#include "Resources.h"

#include <QAction>
#include <QApplication>
#include <QActionEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
// The dynamic property under which each tool button holds its prompt for the filter.
constexpr const char* kPromptProperty = "_afxPrompt";

// A tool bar button's tip is its command's prompt (the text before the prompt's newline), and
// the status bar shows the prompt while the pointer rests on the button. A button copies its
// action's tip whenever the action changes, so the filter makes that update itself and puts the
// prompt back.
class CPromptTipFilter : public QObject {
public:
    CPromptTipFilter(CFrameWnd* pFrame, QObject* pParent) : QObject(pParent), m_pFrame(pFrame) {}
    // Returning true swallows the event. Enter and Leave return false so the button still reacts
    // to them.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        switch (pEvent->type()) {
        case QEvent::Enter: {
            const QByteArray prompt = pObject->property(kPromptProperty).toString().toUtf8();
            m_pFrame->SetMessageText(prompt.constData());
            return false;
        }
        case QEvent::Leave:
            // Leave clears the message, except while a popup widget is active.
            if (!QApplication::activePopupWidget()) m_pFrame->SetMessageText(nullptr);
            return false;
        case QEvent::ToolTip:
            // The tip is suppressed only when the prompt is empty. Otherwise the button shows its
            // own tip, which is set to the prompt.
            return pObject->property(kPromptProperty).toString().isEmpty();
        case QEvent::StatusTip:
        case QEvent::WhatsThis:
            // These are always swallowed, so the message pane changes only through this filter and
            // the press handlers.
            return true;
        // The button would copy the action's tip here. Because the event is swallowed,
        // setDefaultAction re-applies the action's state, and then the prompt tip and empty status
        // tip are put back.
        case QEvent::ActionChanged: {
            auto* pButton = qobject_cast<QToolButton*>(pObject);
            auto* pAction = static_cast<QActionEvent*>(pEvent)->action();
            if (!pButton || pAction != pButton->defaultAction()) return false;
            pButton->setDefaultAction(pAction);
            pButton->setToolTip(pButton->property(kPromptProperty).toString());
            pButton->setStatusTip(QString());
            return true;
        }
        default:
            return false;
        }
    }

private:
    CFrameWnd* m_pFrame;
};

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// True for IDs from ID_INDICATOR_EXT through ID_INDICATOR_KANA inclusive. These panes are driven
// by UpdateIndicators, and all others by UpdatePaneTexts.
bool IsKeyboardIndicator(UINT nID) {
    return nID >= ID_INDICATOR_EXT && nID <= ID_INDICATOR_KANA;
}
} // namespace

IMPLEMENT_DYNAMIC(CToolBar, CWnd)
IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

struct CToolBar::Images {
    std::vector<QPixmap> images;
};

CToolBar::CToolBar() : m_pImages(std::make_unique<Images>()) {}
CToolBar::~CToolBar() = default;

// Fails unless the parent is a CFrameWnd with a main window. The bar is registered under
// AFX_IDW_TOOLBAR, while nID is only stored.
BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    QMainWindow* pMain = pFrame ? pFrame->GetMainWindow() : nullptr;
    if (!pMain) return FALSE;
    m_pFrame = pFrame;
    m_nID = nID;
    auto* pBar = new QToolBar(pMain);
    pBar->setObjectName(QStringLiteral("AfxToolBar"));
    pBar->setMovable(false);
    pBar->setFloatable(false);
    pBar->setIconSize(QSize(kImageWidth, kImageHeight));
    pBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // With its view action disabled and no context menu, the bar cannot be hidden from Qt's own
    // menu.
    pBar->toggleViewAction()->setEnabled(false);
    pMain->addToolBar((dwStyle & CBRS_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea, pBar);
    SetOwnedWidget(pBar);
    pBar->setVisible((dwStyle & WS_VISIBLE) != 0);
    pFrame->RegisterControlBar(AFX_IDW_TOOLBAR, pBar, nullptr);
    return TRUE;
}

QToolBar* CToolBar::GetToolBar() const {
    return qobject_cast<QToolBar*>(GetWidget());
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    QPixmap strip = AfxLoadBitmap(nIDResource);
    // Images are cut left to right, and leftover columns narrower than one image are dropped.
    // Example: a 50-pixel strip gives 3 images, and its last 2 columns go unused.
    if (strip.isNull() || strip.width() < kImageWidth) return FALSE;
    std::vector<QPixmap>& images = m_pImages->images;
    images.clear();
    for (int x = 0; x + kImageWidth <= strip.width(); x += kImageWidth) {
        images.push_back(strip.copy(x, 0, kImageWidth, std::min(kImageHeight, strip.height())));
    }
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    QToolBar* pBar = GetToolBar();
    // The filter is a child of the bar, so it is deleted with the bar.
    if (!pBar || !m_pFrame || (nIDCount > 0 && !lpIDArray)) return FALSE;
    pBar->clear();
    auto* pFilter = new CPromptTipFilter(m_pFrame, pBar);
    size_t nImage = 0;
    for (int i = 0; i < nIDCount; ++i) {
        UINT nID = lpIDArray[i];
        // Separators use no image. Example: {A, ID_SEPARATOR, B} gives A image 0 and B image 1.
        if (nID == ID_SEPARATOR) {
            pBar->addSeparator();
            continue;
        }
        QAction* pAction = m_pFrame->EnsureCommandAction(nID);
        // Running out of images fails, leaving the buttons added so far on the bar.
        if (!pAction || nImage >= m_pImages->images.size()) return FALSE;
        pAction->setIcon(QIcon(m_pImages->images[nImage++]));
        pBar->addAction(pAction);
        QWidget* pButton = pBar->widgetForAction(pAction);
        if (auto* pToolButton = qobject_cast<QToolButton*>(pButton)) {
            pToolButton->installEventFilter(pFilter);
            pToolButton->setProperty(kPromptProperty, AfxLoadPrompt(nID));
            pToolButton->setToolTip(AfxLoadPrompt(nID));
            pToolButton->setStatusTip(QString());
            pToolButton->setFocusPolicy(Qt::NoFocus);
            CFrameWnd* pFrame = m_pFrame;
            // The prompt shows while the button is held down.
            QObject::connect(pToolButton, &QToolButton::pressed, pToolButton, [pFrame, nID] {
                QByteArray prompt = AfxLoadPrompt(nID).toUtf8();
                pFrame->SetMessageText(prompt.constData());
            });
            QObject::connect(pToolButton, &QToolButton::released, pToolButton,
                             [pFrame] { pFrame->SetMessageText(nullptr); });
        }
    }
    // Refreshes the command states after the actions are added to the bar.
    m_pFrame->UpdateCommandActions();
    return TRUE;
}

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    QMainWindow* pMain = pFrame ? pFrame->GetMainWindow() : nullptr;
    // Only AFX_IDW_STATUS_BAR is accepted, and the frame is given this object when the bar is
    // registered.
    if (!pMain || nID != AFX_IDW_STATUS_BAR) return FALSE;
    m_pFrame = pFrame;
    auto* pBar = new QStatusBar(pMain);
    pBar->setObjectName(QStringLiteral("AfxStatusBar"));
    pMain->setStatusBar(pBar);
    SetOwnedWidget(pBar);
    pBar->setVisible((dwStyle & WS_VISIBLE) != 0);
    pFrame->RegisterControlBar(AFX_IDW_STATUS_BAR, pBar, this);
    // The timer is a child of the bar and is the context of its connection, so polling stops when
    // the bar goes.
    auto* pTimer = new QTimer(pBar);
    QObject::connect(pTimer, &QTimer::timeout, pBar, [this] { UpdateIndicators(); });
    pTimer->start(250);
    return TRUE;
}

QStatusBar* CStatusBar::GetStatusBar() const {
    return qobject_cast<QStatusBar*>(GetWidget());
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    QStatusBar* pBar = GetStatusBar();
    // At least one ID is needed, because pane 0 is the message pane.
    if (!pBar || nIDCount < 1 || !lpIDArray) return FALSE;
    // Each call replaces all the panes.
    for (QLabel* pPane : m_panes)
        delete pPane;
    m_panes.clear();
    m_indicators.assign(lpIDArray, lpIDArray + nIDCount);
    for (int i = 0; i < nIDCount; ++i) {
        auto* pPane = new QLabel(pBar);
        if (i == 0) {
            // The message gives way: a long prompt is cut off rather than squeezing the panes.
            pPane->setMinimumWidth(1);
            pBar->addWidget(pPane, 1);
        } else {
            pPane->setFrameShape(QFrame::Panel);
            pPane->setFrameShadow(QFrame::Sunken);
            pPane->setAlignment(Qt::AlignCenter);
            if (IsKeyboardIndicator(lpIDArray[i])) {
                // As wide unlit as lit.
                QString text = AfxLoadString(lpIDArray[i]);
                // The width of the lit text plus 8 pixels stays when the pane is blanked.
                pPane->setMinimumWidth(QFontMetrics(pPane->font()).horizontalAdvance(text) + 8);
            } else {
                pPane->setContentsMargins(4, 0, 4, 0); // as wide as the text it is given
            }
            pBar->addPermanentWidget(pPane);
        }
        m_panes.push_back(pPane);
    }
    if (m_pFrame) m_pFrame->SetMessageText(nullptr);
    UpdateIndicators();
    return TRUE;
}

void CStatusBar::SetPaneText(int nIndex, const char* lpszNewText) {
    // An out-of-range index is ignored.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_panes.size()) return;
    m_panes[static_cast<size_t>(nIndex)]->setText(QString::fromUtf8(lpszNewText ? lpszNewText : ""));
}

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_panes.size()) return CString();
    QByteArray text = m_panes[static_cast<size_t>(nIndex)]->text().toUtf8();
    return CString(text.constData(), static_cast<int>(text.size()));
}

void CStatusBar::UpdatePaneTexts() {
    // Pane 0 and keyboard indicators are skipped. A pane is updated only when its text changed,
    // and is hidden while its text is empty.
    for (size_t i = 1; i < m_panes.size() && m_pFrame; ++i) {
        if (IsKeyboardIndicator(m_indicators[i])) continue;
        CCmdUI ui(m_indicators[i]);
        m_pFrame->UpdateCommand(m_indicators[i], &ui);
        const QString text = QString::fromUtf8(ui.m_strText.c_str());
        if (m_panes[i]->text() != text) m_panes[i]->setText(text);
        m_panes[i]->setVisible(!text.isEmpty());
    }
}

void CStatusBar::UpdateIndicators() {
    AfxKeyboardState state;
    // When the keyboard state cannot be read, every keyboard indicator is blanked.
    BOOL bKnown = AfxQueryKeyboardState(&state);
    for (size_t i = 1; i < m_panes.size(); ++i) {
        if (!IsKeyboardIndicator(m_indicators[i])) continue; // a pane of the program's: UpdatePaneTexts
        bool bLit = false;
        if (bKnown) {
            switch (m_indicators[i]) {
            case ID_INDICATOR_CAPS:
                bLit = state.bCaps;
                break;
            case ID_INDICATOR_NUM:
                bLit = state.bNum;
                break;
            case ID_INDICATOR_SCRL:
                bLit = state.bScroll;
                break;
            case ID_INDICATOR_KANA:
                bLit = state.bKana;
                break;
            default:
                // Here the pane's text is left as it was.
                continue; // an indicator this keyboard state does not tell
            }
        }
        // An unlit indicator is blank, and keeps its minimum width.
        QString text = bLit ? AfxLoadString(m_indicators[i]) : QString();
        if (m_panes[i]->text() != text) m_panes[i]->setText(text);
    }
}
