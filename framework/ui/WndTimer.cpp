// Window timers: each one a toolkit timer owned by the window's widget, so it goes with the window.
#include "WinApp.h"
#include "Wnd.h"

#include <QTimer>
#include <QWidget>
#include <QVariant>

#include <new>

namespace {

constexpr const char* kTimerProperty = "_afxTimerId";

QTimer* FindTimer(QWidget* pWidget, UINT_PTR nIDEvent) {
    for (QTimer* pTimer : pWidget->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant id = pTimer->property(kTimerProperty);
        if (id.isValid() && id.toULongLong() == nIDEvent) return pTimer;
    }
    return nullptr;
}

} // namespace

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* /*lpfnTimer*/) {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return 0;
    QTimer* pTimer = FindTimer(pWidget, nIDEvent);
    if (!pTimer) {
        pTimer = new QTimer(pWidget);
        pTimer->setProperty(kTimerProperty, QVariant::fromValue<qulonglong>(nIDEvent));
        // The window is looked up at each tick: the timer may outlive the C++ object by a moment.
        QObject::connect(pTimer, &QTimer::timeout, pWidget, [pWidget, nIDEvent] {
            CWnd* pWnd = AfxWndFromWidget(pWidget);
            if (!pWnd) return;
            if (const AFX_MSGMAP_ENTRY* pEntry = pWnd->FindMessageEntry(AfxMsgKind::Timer, 0)) {
                try {
                    pWnd->CallMessageEntry(pEntry, static_cast<UINT>(nIDEvent), nullptr);
                } catch (const std::bad_alloc&) {
                    CWinApp::ReportOutOfMemory();
                }
            }
        });
    }
    pTimer->start(static_cast<int>(nElapse));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    QWidget* pWidget = GetWidget();
    QTimer* pTimer = pWidget ? FindTimer(pWidget, nIDEvent) : nullptr;
    if (!pTimer) return FALSE;
    pTimer->stop();
    pTimer->deleteLater();
    pTimer->setProperty(kTimerProperty, QVariant());
    return TRUE;
}
