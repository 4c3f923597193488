// What the desktop-program benchmarks share: the program started on the offscreen platform (unless
// QT_QPA_PLATFORM says else) with a profile of its own, the corpus's files read whole, and a clock
// of the view's paints.
#pragma once

#include "MainFrm.h"
#include "VuxApp.h"
#include "VuxDoc.h"
#include "VuxView.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QAbstractScrollArea>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace BenchGui {

// The whole file; ends the benchmark when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return file.readAll();
}

// The mail corpus of the corpus generator: the Quoted-printable mail with JIS inside and its
// decoded text in Shift_JIS, the files' paths and their bytes.
struct CMailCorpus {
    explicit CMailCorpus(const QString& folder)
        : mailPath(folder + "/mail_qp_jis.txt"), expectedPath(folder + "/mail_qp_jis.expected.sjis"),
          mail(ReadAll(mailPath)), expected(ReadAll(expectedPath)) {}
    QString mailPath;
    QString expectedPath;
    QByteArray mail;
    QByteArray expected;
};

// Asks a view for a repaint every 10 ms and records the time of every paint, until Stop.
class CPaintClock : public QObject {
public:
    CPaintClock(QElapsedTimer& clock, CVuxView* pView)
        : m_clock(clock), m_pViewport(pView->GetScrollArea()->viewport()) {
        m_pViewport->installEventFilter(this);
        QObject::connect(&m_repaint, &QTimer::timeout, m_pViewport, [this] { m_pViewport->update(); });
        m_repaint.start(10);
    }
    ~CPaintClock() override { Stop(); }
    void Stop() {
        m_repaint.stop();
        m_pViewport->removeEventFilter(this);
    }

    std::vector<qint64> m_times;
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) m_times.push_back(m_clock.nsecsElapsed());
        return false;
    }
    // The longest time between nStart, the paints up to nEnd, and nEnd.
    qint64 LongestGap(qint64 nStart, qint64 nEnd) const {
        qint64 nLast = nStart;
        qint64 nGap = 0;
        for (qint64 t : m_times)
            if (t <= nEnd) {
                nGap = std::max(nGap, t - nLast);
                nLast = t;
            }
        return std::max(nGap, nEnd - nLast);
    }

private:
    QElapsedTimer& m_clock;
    QWidget* m_pViewport;
    QTimer m_repaint;
};

// The program as it starts, with a profile in a folder of its own; closed again at the end.
class CBenchProgram {
public:
    enum class Size {
        Chosen,  // the sizes the program picks
        Desktop, // the main window 1024 × 768, the document's window maximised in it
    };
    CBenchProgram(char* pszProgram, Size size) : m_argv{pszProgram, nullptr} {
        CWinApp* volatile pApp = &theApp;
        if (!pApp->InitInstance()) return;
        m_pFrame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
        if (size == Size::Desktop) {
            m_pFrame->GetMainWindow()->resize(1024, 768);
            m_pFrame->MDIGetActive()->GetSubWindow()->showMaximized();
        }
        m_pView = dynamic_cast<CVuxView*>(m_pFrame->GetActiveView());
        m_pDoc = m_pView->GetDocument();
        QCoreApplication::processEvents();
    }
    ~CBenchProgram() {
        theApp.CloseAllDocuments(TRUE);
        delete theApp.m_pMainWnd;
        theApp.m_pMainWnd = nullptr;
    }
    CBenchProgram(const CBenchProgram&) = delete;
    CBenchProgram& operator=(const CBenchProgram&) = delete;

    // Null when the program did not start.
    CMainFrame* Frame() const { return m_pFrame; }
    CVuxView* View() const { return m_pView; }
    CVuxDoc* Doc() const { return m_pDoc; }
    // A folder of the benchmark's own for files it writes.
    QString Folder() const { return m_profile.path(); }

private:
    // Set before the toolkit starts: the platform, and the profile's folder.
    struct CEnvironment {
        explicit CEnvironment(const QTemporaryDir& profile) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv("XDG_CONFIG_HOME", profile.path().toUtf8());
        }
    };
    QTemporaryDir m_profile;
    CEnvironment m_environment{m_profile};
    int m_nArgc = 1;
    char* m_argv[2]; // the toolkit keeps them
    QApplication m_app{m_nArgc, m_argv};
    CMainFrame* m_pFrame = nullptr;
    CVuxView* m_pView = nullptr;
    CVuxDoc* m_pDoc = nullptr;
};

} // namespace BenchGui
