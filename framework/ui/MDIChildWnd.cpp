/*
 * Runs one document window: a QMdiSubWindow inside the main frame's MDI area that holds a single
 * view's widget. The template calls Create to make and place the sub-window, then SetView. Every
 * close request, from the title bar or from code, goes through DestroyWindow. DestroyWindow waits
 * while the document's lists are being walked and lets the document refuse. It then closes the
 * whole document when this frame holds all its views, or only this frame otherwise. The destructor
 * deletes the view and takes the sub-window out of the area.
 */
#include "MDIChildWnd.h"

#include "DocTemplate.h"
#include "Document.h"
#include "MDIFrameWnd.h"
#include "Resources.h"
#include "View.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

// A document window's sub-window: closing it asks the document first.
class CChildSubWindow : public QMdiSubWindow {
public:
    explicit CChildSubWindow(QWidget* pParent) : QMdiSubWindow(pParent) {}

protected:
    void closeEvent(QCloseEvent* pEvent) override {
        // The frame decides; Qt must not delete or hide the window by itself.
        pEvent->ignore();
        // A sub-window that no frame claims closes the ordinary Qt way.
        auto* pChild = dynamic_cast<CMDIChildWnd*>(AfxWndFromWidget(this));
        if (!pChild) {
            pEvent->accept();
            return;
        }
        // The event stays ignored, so a refused or deferred close leaves the window open; a close
        // that goes ahead removes it through the frame.
        pChild->DestroyWindow();
    }
};

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() {
    CView* pView = m_pView;
    // Cleared before the delete, so anything that asks for the active view while the view is being
    // destroyed gets null.
    m_pView = nullptr;
    delete pView;
    QMdiSubWindow* pSub = GetSubWindow();
    // Takes the sub-window out of the MDI area so that the area's window list no longer names it.
    if (pSub && pSub->mdiArea()) pSub->mdiArea()->removeSubWindow(pSub);
}

BOOL CMDIChildWnd::Create(CMDIFrameWnd* pParent, CDocTemplate* pTemplate, CDocument*) {
    QMdiArea* pArea = pParent ? pParent->GetMdiArea() : nullptr;
    if (!pArea) return FALSE;
    // The template's resource id serves as both menu id and icon id; it is 0 without a template.
    m_nIDMenu = pTemplate ? pTemplate->GetResourceID() : 0;
    // Made without a parent; addSubWindow places it in the area.
    auto* pSub = new CChildSubWindow(nullptr);
    // Qt must not delete it on close, because its lifetime follows the frame object.
    pSub->setAttribute(Qt::WA_DeleteOnClose, false);
    SetOwnedWidget(pSub);
    QIcon icon = AfxLoadIcon(m_nIDMenu);
    if (!icon.isNull()) pSub->setWindowIcon(icon);
    pArea->addSubWindow(pSub);
    AfxPlaceNewChild(pArea, pSub);
    return TRUE;
}

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const {
    return qobject_cast<QMdiSubWindow*>(GetWidget());
}

void CMDIChildWnd::SetView(CView* pView) {
    m_pView = pView;
    // A null view, or one without a widget, is only recorded; otherwise its widget fills the
    // sub-window and takes the keyboard focus.
    if (QMdiSubWindow* pSub = GetSubWindow(); pSub && pView && pView->GetWidget()) {
        pSub->setWidget(pView->GetWidget());
        pView->GetWidget()->setFocus();
    }
}

void CMDIChildWnd::MDIActivate() {
    QMdiSubWindow* pSub = GetSubWindow();
    if (pSub && pSub->mdiArea()) pSub->mdiArea()->setActiveSubWindow(pSub);
}

CView* CMDIChildWnd::GetActiveView() const {
    return m_pView;
}

CDocument* CMDIChildWnd::GetActiveDocument() const {
    return m_pView ? m_pView->GetDocument() : nullptr;
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (m_pView && m_pView->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return DispatchOwnCmdMsg(nID, nCode, pExtra);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL) {
    QMdiSubWindow* pSub = GetSubWindow();
    CDocument* pDoc = GetActiveDocument();
    if (!pSub || !pDoc) return;
    QString title = QString::fromUtf8(pDoc->GetTitle().GetString());
    // The window number tells apart windows of one document: "a.txt" with number 2 reads
    // "a.txt:2", and with 0 stays "a.txt".
    if (m_nWindow > 0) title += QStringLiteral(":%1").arg(m_nWindow);
    pSub->setWindowTitle(title);
}

BOOL CMDIChildWnd::DestroyWindow() {
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && pDoc->IsBeingWalked()) {
        // The loop over this document's lists must end first; then the close is asked again.
        QPointer<QWidget> pSub = GetWidget();
        // The guarded pointer skips the retry when the sub-window is gone by then; close() reaches
        // closeEvent and so this method again.
        CDocument::QueueAfterWalk(pDoc, [pSub] {
            if (pSub) pSub->close();
        });
        return FALSE;
    }
    // A refusal, such as a cancelled save prompt, keeps everything open.
    if (pDoc && !pDoc->CanCloseFrame(this)) return FALSE;
    // Stays true only when every view of the document sits in this frame; one view in another
    // window makes it false, and then only this frame goes.
    bool bLast = true;
    if (pDoc) {
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos;) {
            CView* pView = pDoc->GetNextView(pos);
            if (pView->GetParentFrame() != this) bLast = false;
        }
    }
    if (pDoc && bLast)
        pDoc->OnCloseDocument();
    else
        DestroyNow();
    return TRUE;
}
