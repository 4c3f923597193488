// Find benchmark, one run: the 64 MiB Quoted-printable mail corpus pasted (Edit > Paste through the
// Shift_JIS target) and its converted list shown; a word near the end of the text found from the
// top as the user finds it (the find bar's text, then F3) against `grep -F -b -o -m1` on the
// converted text's bytes (mail_qp_jis.expected.sjis, run as a process, page cache warm), best of
// five each; both must give the same byte offset. Two words: six kanji and kana (found as they
// are, since they have no letters), and a run with a letter in it (found ignoring case, the find
// bar's default; grep keeps case). Also the longest time the view went without a paint
// during a find, while a timer asks for a repaint every 10 ms.
// A word is taken from the text near its end such that its first occurrence lies past 95% of the
// text, so that both searches read nearly all of it.
// Usage: find_bench CORPUS_DIR   (CORPUS_DIR from gen_corpus.py: mail_qp_jis.txt and
//        mail_qp_jis.expected.sjis). Runs on the offscreen platform unless QT_QPA_PLATFORM says else.
#include "bench_program.h"
#include "Clipboard.h"
#include "Cp932.h"
#include "MainFrm.h"
#include "TextChars.h"
#include "VuxApp.h"
#include "VuxCommands.h"
#include "VuxDoc.h"
#include "VuxView.h"
#include "byte_classes.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>

namespace {

using namespace BenchGui;

// Twelve bytes of whole characters near the end of the text that `fits` accepts and whose first
// occurrence is past 95% of it; empty when there is none.
std::string_view PickWord(std::string_view text, const std::function<bool(std::string_view)>& fits) {
    for (size_t nAt = text.size() - 4096; nAt > text.size() / 100 * 97; nAt -= 997) {
        const size_t nLine = text.rfind('\n', nAt) + 1;
        for (size_t i = nLine; i + 13 < text.size() && text[i] != '\r';
             i = NextCharBoundary(TextEncoding::Cp932, text, i)) {
            const std::string_view word = text.substr(i, 12);
            if (!IsCharBoundary(TextEncoding::Cp932, text.substr(i, 13), 12) || !fits(word) ||
                word.find('\r') != std::string_view::npos)
                continue;
            if (text.find(word) > text.size() / 100 * 95) return word;
        }
    }
    return {};
}

bool AllDoubleByte(std::string_view word) {
    for (size_t k = 0; k < word.size(); k += 2)
        if (!tolva::is_lead(static_cast<unsigned char>(word[k]))) return false;
    return true;
}

bool HasLetters(std::string_view word) {
    return HasCase(TextEncoding::Cp932, word);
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
    const CMailCorpus corpus(QString::fromLocal8Bit(argv[1]));
    const QByteArray& text = corpus.mail;
    const QString& converted = corpus.expectedPath;
    const QByteArray& expected = corpus.expected;
    const std::string_view all(expected.constData(), size_t(expected.size()));

    CBenchProgram program(argv[0], CBenchProgram::Size::Chosen);
    CMainFrame* pFrame = program.Frame();
    if (!pFrame) return 1;
    CVuxView* pView = program.View();
    CVuxDoc* pDoc = program.Doc();
    const QString work = program.Folder();

    auto* pData = new QMimeData;
    pData->setData(QLatin1String(kShiftJisMimeType), text);
    QGuiApplication::clipboard()->setMimeData(pData);
    pFrame->SendCommand(ID_EDIT_PASTE);
    pFrame->SendCommand(ID_VIEW_CONVERTED);
    QCoreApplication::processEvents();
    std::printf("pasted %lld bytes; the converted list: %d lines, %lld bytes\n", (long long)text.size(),
                pDoc->m_list[1].GetCount(), (long long)expected.size());

    pFrame->SendCommand(ID_EDIT_FIND_TEXT);
    auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!pEdit) {
        std::fprintf(stderr, "no find bar\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    CPaintClock paints(clock, pView);

    const struct {
        const char* pszWhat;
        std::function<bool(std::string_view)> fits;
    } cases[] = {{"kanji and kana", AllDoubleByte}, {"with letters, case ignored", HasLetters}};
    bool bAllFound = true;
    for (const auto& c : cases) {
        const std::string_view word = PickWord(all, c.fits);
        if (word.empty()) {
            std::fprintf(stderr, "%s: no word near the end occurs there first\n", c.pszWhat);
            return 1;
        }
        const size_t nFirst = all.find(word);
        QFile patternFile(work + "/pattern");
        if (!patternFile.open(QIODevice::WriteOnly)) return 1;
        patternFile.write(word.data(), qint64(word.size()));
        patternFile.close();
        pEdit->setText(QString::fromStdString(Cp932ToUtf8(word)));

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
            nLongestGap = std::max(nLongestGap, paints.LongestGap(nStart, nEnd));

            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("LC_ALL", "C");
            process.setProcessEnvironment(environment);
            const qint64 nGrepStart = clock.nsecsElapsed();
            process.start("grep", {"-F", "-b", "-o", "-m1", "-f", work + "/pattern", converted});
            if (!process.waitForFinished(-1)) return 1;
            grep.push_back(double(clock.nsecsElapsed() - nGrepStart) / 1e9);
            const QByteArray answer = process.readAllStandardOutput();
            if (nRun == 0 && answer.left(answer.indexOf(':')).toULongLong() != nFirst) {
                std::fprintf(stderr, "grep found the word at %s, not at %zu\n", answer.constData(), nFirst);
                return 1;
            }
        }

        // Where the view found it, as a byte offset of the converted text.
        const CVuxView::CTextPos start = std::min(pView->GetAnchor(), pView->GetCaret());
        size_t nFound = static_cast<size_t>(start.nOffset);
        POSITION pos = pDoc->m_list[1].GetHeadPosition();
        for (int i = 0; i < start.nLine; ++i)
            nFound += pDoc->m_list[1].GetNext(pos).Size();
        bAllFound = bAllFound && nFound == nFirst;

        const double dOurs = Best(ours), dGrep = Best(grep);
        const double dMB = double(nFirst) / 1e6;
        std::printf("%s: \"%s\", first at byte %zu (%.1f%%); the view found it at byte %zu (%s)\n", c.pszWhat,
                    Cp932ToUtf8(word).c_str(), nFirst, 100.0 * double(nFirst) / double(all.size()), nFound,
                    nFound == nFirst ? "as grep" : "WRONG");
        std::printf(
            "  find %8.4f s (%6.0f MB/s), grep -F %8.4f s (%6.0f MB/s), ratio %5.2f (limit 2.00) %s\n", dOurs,
            dMB / dOurs, dGrep, dMB / dGrep, dOurs / dGrep, dOurs / dGrep <= 2.0 ? "ok" : "OVER");
        std::printf("  longest time without a paint during a find: %.0f ms\n", double(nLongestGap) / 1e6);
    }
    paints.Stop();
    return bAllFound ? 0 : 1;
}
