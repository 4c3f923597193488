/*
 * Installs a time-limited event pump and opens web addresses in the desktop browser.
 */
#include "Shell.h"

#include "PumpMessage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>

namespace {
int g_nPumpInterval = 40;
unsigned long g_nPumpPasses = 0;

// The first call pumps; later calls return until g_nPumpInterval ms have passed, and a pass runs
// events for at most half the interval plus 1 ms, e.g. 21 ms for 40.
void TimeSlicedPump() {
    static QElapsedTimer s_clock;
    if (!QCoreApplication::instance()) return;
    if (s_clock.isValid() && s_clock.elapsed() < g_nPumpInterval) return;
    s_clock.start();
    ++g_nPumpPasses;
    // Bounded, so a flood of events cannot keep the loop from its work.
    QCoreApplication::processEvents(QEventLoop::AllEvents, g_nPumpInterval / 2 + 1);
}
} // namespace

void AfxInstallMessagePump(int nMillis) {
    // Zero or negative intervals become 1 ms.
    g_nPumpInterval = nMillis > 0 ? nMillis : 1;
    SetMessagePump(&TimeSlicedPump);
}

unsigned long AfxPumpPassCount() {
    return g_nPumpPasses;
}

BOOL AfxOpenWebAddress(const char* lpszUrl) {
    if (!lpszUrl) return FALSE;
    QUrl url(QString::fromUtf8(lpszUrl), QUrl::StrictMode);
    QString scheme = url.scheme().toLower();
    // Only http or https with a host passes.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return FALSE;
    return QDesktopServices::openUrl(url) ? TRUE : FALSE;
}
