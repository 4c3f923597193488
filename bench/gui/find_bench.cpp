// Find benchmark, one run: the 64 MiB Quoted-printable mail corpus pasted (Edit > Paste through the
// Shift_JIS target) and its converted list shown; a word near the end of the text found from the
// top as the user finds it (the find bar's text, then F3) against `grep -F -b -o -m1` on the
// converted text's bytes (mail_qp_jis.expected.sjis, run as a process, page cache warm), best of
// five each; both must give the same byte offset. Also the longest time the view went without a
// paint during a find, while a timer asks for a repaint every 10 ms.
// The word: twelve bytes of Japanese text near the end whose first occurrence lies past 95% of
// the text, so that both searches read nearly all of it.
// Usage: find_bench CORPUS_DIR   (CORPUS_DIR from gen_corpus.py: mail_qp_jis.txt and
//        mail_qp_jis.expected.sjis). Runs on the offscreen platform unless QT_QPA_PLATFORM says else.
#include "Clipboard.h"
#include "Cp932.h"
#include "MainFrm.h"
#include "TextChars.h"
#include "VuxApp.h"
#include "VuxDoc.h"
#include "VuxView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return file.readAll();
}

// Records the time of every paint of a widget.
class CPaintClock : public QObject {
public:
    explicit CPaintClock(QElapsedTimer& clock) : m_clock(clock) {}
    std::vector<qint64> m_times;
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) m_times.push_back(m_clock.nsecsElapsed());
        return false;
    }

private:
    QElapsedTimer& m_clock;
};

// Twelve bytes of double-byte characters near the end of the text whose first occurrence is past
// 95% of it; empty when none is found.
std::string_view PickWord(std::string_view text) {
    for (size_t nAt = text.size() - 4096; nAt > text.size() / 100 * 97; nAt -= 997) {
        const size_t nLine = text.rfind('\n', nAt) + 1;
        for (size_t i = nLine; i + 12 < text.size() && text[i] != '\r';
             i = NextCharBoundary(TextEncoding::Cp932, text, i)) {
            const std::string_view word = text.substr(i, 12);
            bool bDouble = true;
            for (size_t k = 0; k < 12; k += 2)
                bDouble = bDouble && IsCp932Lead(static_cast<unsigned char>(word[k]));
            if (!bDouble) continue;
            if (text.find(word) > text.size() / 100 * 95) return word;
            break;
        }
    }
    return {};
}

double Best(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: find_bench CORPUS_DIR\n");
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", work.path().toUtf8());

    const QByteArray text = ReadAll(corpus + "/mail_qp_jis.txt");
    const QString converted = corpus + "/mail_qp_jis.expected.sjis";
    const QByteArray expected = ReadAll(converted);
    const std::string_view word = PickWord(std::string_view(expected.constData(), size_t(expected.size())));
    if (word.empty()) {
        std::fprintf(stderr, "no word near the end occurs there first\n");
        return 1;
    }
    const size_t nFirst = std::string_view(expected.constData(), size_t(expected.size())).find(word);
    QFile patternFile(work.path() + "/pattern");
    if (!patternFile.open(QIODevice::WriteOnly)) return 1;
    patternFile.write(word.data(), qint64(word.size()));
    patternFile.close();

    int nArgc = 1;
    QApplication app(nArgc, argv);
    CWinApp* volatile pApp = &theApp;
    if (!pApp->InitInstance()) return 1;
    auto* pFrame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    auto* pView = dynamic_cast<CVuxView*>(pFrame->GetActiveView());
    CVuxDoc* pDoc = pView->GetDocument();
    QCoreApplication::processEvents();

    auto* pData = new QMimeData;
    pData->setData(QLatin1String(kShiftJisMimeType), text);
    QGuiApplication::clipboard()->setMimeData(pData);
    pFrame->SendCommand(ID_EDIT_PASTE);
    pFrame->SendCommand(ID_VIEW_CONVERTED);
    QCoreApplication::processEvents();
    std::printf("pasted %lld bytes; the converted list: %d lines\n", (long long)text.size(),
                pDoc->m_list[1].GetCount());
    std::printf("word: %s, first at byte %zu of %lld (%.1f%%)\n", Cp932ToUtf8(word).c_str(), nFirst,
                (long long)expected.size(), 100.0 * double(nFirst) / double(expected.size()));

    // The find bar with the word, as typed.
    pFrame->SendCommand(ID_EDIT_FIND_TEXT);
    auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!pEdit) {
        std::fprintf(stderr, "no find bar\n");
        return 1;
    }
    pEdit->setText(QString::fromStdString(Cp932ToUtf8(word)));

    QElapsedTimer clock;
    clock.start();
    CPaintClock paints(clock);
    QWidget* pViewport = pView->GetScrollArea()->viewport();
    pViewport->installEventFilter(&paints);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, pViewport, [pViewport] { pViewport->update(); });
    repaint.start(10);

    std::vector<double> ours, grep;
    qint64 nLongestGap = 0;
    for (int nRun = 0; nRun < 5; ++nRun) {
        pView->SetSelection({0, 0}, {0, 0});
        QCoreApplication::processEvents();
        paints.m_times.clear();
        const qint64 nStart = clock.nsecsElapsed();
        pFrame->SendCommand(ID_EDIT_FIND_NEXT);
        const qint64 nEnd = clock.nsecsElapsed();
        ours.push_back(double(nEnd - nStart) / 1e9);
        qint64 nLast = nStart;
        for (qint64 t : paints.m_times)
            if (t <= nEnd) {
                nLongestGap = std::max(nLongestGap, t - nLast);
                nLast = t;
            }
        nLongestGap = std::max(nLongestGap, nEnd - nLast);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C");
        process.setProcessEnvironment(environment);
        const qint64 nGrepStart = clock.nsecsElapsed();
        process.start("grep", {"-F", "-b", "-o", "-m1", "-f", work.path() + "/pattern", converted});
        if (!process.waitForFinished(-1)) return 1;
        grep.push_back(double(clock.nsecsElapsed() - nGrepStart) / 1e9);
        const QByteArray answer = process.readAllStandardOutput();
        if (nRun == 0 && answer.left(answer.indexOf(':')).toULongLong() != nFirst) {
            std::fprintf(stderr, "grep found the word at %s, not at %zu\n", answer.constData(), nFirst);
            return 1;
        }
    }
    repaint.stop();

    // Where the view found it, as a byte offset of the converted text.
    const CVuxView::CTextPos start = std::min(pView->GetAnchor(), pView->GetCaret());
    size_t nFound = static_cast<size_t>(start.nOffset);
    POSITION pos = pDoc->m_list[1].GetHeadPosition();
    for (int i = 0; i < start.nLine; ++i)
        nFound += pDoc->m_list[1].GetNext(pos).Size();
    std::printf("the view found it at byte %zu (%s)\n", nFound,
                nFound == nFirst ? "the same as grep" : "WRONG");

    const double dOurs = Best(ours), dGrep = Best(grep);
    const double dMB = double(nFirst) / 1e6;
    std::printf("find   %8.4f s (%6.0f MB/s), grep -F %8.4f s (%6.0f MB/s), ratio %5.2f (limit 2.00) %s\n",
                dOurs, dMB / dOurs, dGrep, dMB / dGrep, dOurs / dGrep, dOurs / dGrep <= 2.0 ? "ok" : "OVER");
    std::printf("longest time without a paint during a find: %.0f ms\n", double(nLongestGap) / 1e6);

    pApp->CloseAllDocuments(TRUE);
    delete pApp->m_pMainWnd;
    pApp->m_pMainWnd = nullptr;
    return nFound == nFirst ? 0 : 1;
}
