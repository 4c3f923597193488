/*
 * Shows the help page in one modeless top-level window at a time, owned by the main window, with a
 * text browser and a Close button. A file-scope guarded pointer remembers the window between
 * calls, so a later call only brings the existing window forward and does not load the page again.
 * The window deletes itself on close, which clears the pointer, so the next call builds it anew.
 */
#include "HelpWindow.h"

#include "Wnd.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Becomes null by itself once the dialog is deleted on close.
QPointer<QDialog> g_pHelpWindow;

// A path starting with ':' names a Qt resource and turns into a qrc URL, so ":/app/help.html"
// becomes "qrc:/app/help.html"; any other path becomes a local file URL.
QUrl PageUrl(const QString& path) {
    return path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
}
} // namespace

BOOL AfxShowHelpPage(const char* lpszPath) {
    const QString path = QString::fromUtf8(lpszPath ? lpszPath : "");
    // A null path counts as empty; both an empty path and a missing page give FALSE before any
    // window exists.
    if (path.isEmpty() || !QFile::exists(path)) return FALSE;
    CWnd* pMain = AfxGetMainWnd();
    if (!g_pHelpWindow) {
        // Not modal, its own top-level window; it goes with the main window.
        auto* pWindow = new QDialog(pMain ? pMain->GetWidget() : nullptr, Qt::Window);
        pWindow->setObjectName(QStringLiteral("AfxHelpWindow"));
        pWindow->setAttribute(Qt::WA_DeleteOnClose);
        auto* pBrowser = new QTextBrowser(pWindow);
        pBrowser->setOpenExternalLinks(true);
        pBrowser->setSource(PageUrl(path));
        auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, pWindow);
        // Close closes the dialog, which deletes it because of WA_DeleteOnClose.
        QObject::connect(pButtons, &QDialogButtonBox::rejected, pWindow, &QDialog::close);
        auto* pLayout = new QVBoxLayout(pWindow);
        pLayout->addWidget(pBrowser);
        pLayout->addWidget(pButtons);
        // Read after setSource, so the window takes the HTML document's own title.
        pWindow->setWindowTitle(pBrowser->documentTitle());
        // About 46 characters of Japanese text wide and 34 lines tall, never larger than the screen.
        const QFontMetrics metrics = pBrowser->fontMetrics();
        QSize size(metrics.horizontalAdvance(QChar(0x3042)) * 46, metrics.lineSpacing() * 34);
        if (QScreen* pScreen = pWindow->screen())
            size = size.boundedTo(pScreen->availableGeometry().size() * 9 / 10);
        pWindow->resize(size);
        g_pHelpWindow = pWindow;
    }
    // Show covers a new window; raise and activate bring an existing one in front of the main
    // window.
    g_pHelpWindow->show();
    g_pHelpWindow->raise();
    g_pHelpWindow->activateWindow();
    return TRUE;
}
