// Paint benchmark, one run, ratios between cases measured side by side:
//   end / top   — a paint at the end of a 1,000,000-line document against one at its top, and a
//                 paint after a jump to a far line against one at the top;
//   scroll      — Down pressed in the view and the paint that follows, at the end of the document
//                 against at its top;
//   long / short — a view showing a single 10 MiB line against a view of 80-byte lines;
//   memory      — heap taken by each list of the 1,000,000-line document against its text bytes.
// Each paint is the view's erase and draw into an image of the client area's size. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
// Usage: paint_bench [CORPUS_DIR [PAINTS]]. With CORPUS_DIR (from the corpus generator: mail_qp_jis.txt and
// mail_qp_jis.expected.sjis) the document's lists are the first 1,000,000 lines of the mail and of
// its decoded text; without it, made-up mail-like lines of 20 to 78 bytes.
#include "bench_program.h"
#include "MainFrm.h"
#include "VuxApp.h"
#include "VuxDoc.h"
#include "VuxView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>

#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Mail-like Shift_JIS lines: Japanese runs mixed with ASCII words, one in five quoted, CR LF ends.
class CLineMaker {
public:
    std::string Make(size_t nTarget) {
        std::string line = m_random() % 5 == 0 ? "> " : "";
        while (line.size() + 2 < nTarget) {
            if (m_random() % 3 == 0) {
                line += "word ";
            } else {
                // Hiragana and kanji: lead 0x82 (hiragana) or 0x88-0x9F, trail 0x9F-0xF1.
                const unsigned char lead =
                    m_random() % 2 ? 0x82 : static_cast<unsigned char>(0x88 + m_random() % 0x18);
                const unsigned char trail = static_cast<unsigned char>(0x9F + m_random() % 0x52);
                line += static_cast<char>(lead);
                line += static_cast<char>(trail);
            }
        }
        line.resize(nTarget - 2);
        // Never end on a lead byte cut from its trail.
        if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0x81 &&
            static_cast<unsigned char>(line.back()) <= 0x9F)
            line.back() = 'x';
        return line + "\r\n";
    }

private:
    std::mt19937 m_random{12345};
};

// The first nLines lines (line ends kept) of a file; empty when it cannot be read.
std::vector<std::string> ReadLines(const QString& path, int nLines) {
    std::vector<std::string> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return lines;
    const QByteArray bytes = file.readAll();
    qsizetype nAt = 0;
    while (nAt < bytes.size() && static_cast<int>(lines.size()) < nLines) {
        qsizetype nEnd = bytes.indexOf('\n', nAt);
        nEnd = nEnd < 0 ? bytes.size() : nEnd + 1;
        lines.emplace_back(bytes.constData() + nAt, static_cast<size_t>(nEnd - nAt));
        nAt = nEnd;
    }
    return lines;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds of one paint of the view, with before() run ahead of it (untimed).
template <class Before> double PaintOnce(CVuxView* pView, QImage& image, Before before) {
    before();
    QElapsedTimer clock;
    clock.start();
    pView->GetScrollArea()->viewport()->render(&image);
    return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

QImage ImageFor(CVuxView* pView) {
    return QImage(pView->GetScrollArea()->viewport()->size(), QImage::Format_RGB32);
}

void Ratio(const char* pszWhat, double dOurs, double dPeer, double dLimit) {
    const double dRatio = dOurs / dPeer;
    std::printf("%-34s %10.1f us vs %10.1f us  ratio %5.2f (limit %.2f) %s\n", pszWhat, dOurs, dPeer, dRatio,
                dLimit, dRatio <= dLimit ? "ok" : "OVER");
}

size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char* argv[]) {
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int nPaints = argc > 2 ? std::max(5, std::atoi(argv[2])) : 200;
    BenchGui::CBenchProgram program(argv[0], BenchGui::CBenchProgram::Size::Desktop);
    CMainFrame* pFrame = program.Frame();
    if (!pFrame) return 1;

    CVuxDoc* pDoc = program.Doc();
    CVuxView* pView = program.View();
    CLineMaker maker;

    // Memory: each list of a 1,000,000-line document against its text bytes.
    const int nLines = 1000000;
    long long nTextBytes[2] = {0, 0};
    double dPerByte[2] = {0, 0};
    for (int nList = 0; nList < 2; ++nList) {
        std::vector<std::string> lines;
        if (!corpus.isEmpty()) {
            lines =
                ReadLines(corpus + (nList == 0 ? "/mail_qp_jis.txt" : "/mail_qp_jis.expected.sjis"), nLines);
            if (static_cast<int>(lines.size()) < nLines) {
                std::fprintf(stderr, "%s: fewer than %d lines\n", qPrintable(corpus), nLines);
                return 2;
            }
        } else {
            for (int i = 0; i < nLines; ++i)
                lines.push_back(maker.Make(22 + static_cast<size_t>(i % 57)));
        }
        const size_t nBefore = HeapInUse();
        for (const std::string& line : lines) {
            nTextBytes[nList] += static_cast<long long>(line.size());
            pDoc->m_list[nList].AddTail(line.c_str());
        }
        const size_t nAfter = HeapInUse();
        dPerByte[nList] = static_cast<double>(nAfter - nBefore) / static_cast<double>(nTextBytes[nList]);
    }
    pDoc->UpdateAllViews(nullptr);
    QApplication::processEvents();

    // Top, end and far jumps of the original list, taken in turn so that the machine's load
    // weighs on each alike; the medians are compared.
    QImage image = ImageFor(pView);
    PaintOnce(pView, image, [] {}); // measures the font
    std::mt19937 jumps(7);
    const int nHeight = pView->m_nTotalHeight;
    std::vector<double> top, end, jump;
    for (int i = 0; i < nPaints; ++i) {
        top.push_back(PaintOnce(pView, image, [&] { pView->ScrollToPosition(CPoint(0, 0)); }));
        end.push_back(PaintOnce(pView, image, [&] { pView->ScrollToPosition(CPoint(0, INT_MAX)); }));
        jump.push_back(PaintOnce(pView, image, [&] {
            pView->ScrollToPosition(CPoint(0, static_cast<int>(jumps() % static_cast<unsigned>(nHeight))));
        }));
    }

    // Down pressed at the end against at the top: the key goes through the view's own handler.
    QWidget* pArea = pView->GetScrollArea();
    auto downAndPaint = [&](int y) {
        pView->ScrollToPosition(CPoint(0, y));
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QElapsedTimer clock;
        clock.start();
        QApplication::sendEvent(pArea, &down);
        pView->GetScrollArea()->viewport()->render(&image);
        return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
    };
    const int nLastLine =
        nHeight - pView->GetScrollArea()->viewport()->height() - 2 * (pView->m_tm.tmHeight + 2);
    std::vector<double> scrollTop, scrollEnd;
    for (int i = 0; i < nPaints; ++i) {
        scrollTop.push_back(downAndPaint(0));
        scrollEnd.push_back(downAndPaint(nLastLine));
    }

    // A single 10 MiB line against 80-byte lines, in a new document each.
    pFrame->SendCommand(ID_FILE_NEW);
    auto* pLongDoc = static_cast<CVuxDoc*>(pFrame->GetActiveDocument());
    auto* pLongView = static_cast<CVuxView*>(pFrame->GetActiveView());
    pLongDoc->m_list[0].AddTail(maker.Make(10u << 20).c_str());
    pLongDoc->UpdateAllViews(nullptr);
    pFrame->SendCommand(ID_FILE_NEW);
    auto* pShortDoc = static_cast<CVuxDoc*>(pFrame->GetActiveDocument());
    auto* pShortView = static_cast<CVuxView*>(pFrame->GetActiveView());
    for (int i = 0; i < 100000; ++i)
        pShortDoc->m_list[0].AddTail(maker.Make(80).c_str());
    pShortDoc->UpdateAllViews(nullptr);
    for (CVuxView* p : {pLongView, pShortView})
        static_cast<CMDIChildWnd*>(p->GetParentFrame())->GetSubWindow()->showMaximized();
    QApplication::processEvents();
    QImage longImage = ImageFor(pLongView), shortImage = ImageFor(pShortView);
    PaintOnce(pLongView, longImage, [] {});
    PaintOnce(pShortView, shortImage, [] {});
    // Scrolled to the middle of the long line: the first paint measures the line up to there.
    const auto middle = [&] { pLongView->ScrollToPosition(CPoint(pLongView->m_nTotalWidth / 2, 0)); };
    const double dLongMiddleFirst = PaintOnce(pLongView, longImage, middle);
    std::vector<double> longTop, shortTop, longMiddle;
    for (int i = 0; i < nPaints; ++i) {
        longTop.push_back(
            PaintOnce(pLongView, longImage, [&] { pLongView->ScrollToPosition(CPoint(0, 0)); }));
        shortTop.push_back(
            PaintOnce(pShortView, shortImage, [&] { pShortView->ScrollToPosition(CPoint(0, 0)); }));
        longMiddle.push_back(PaintOnce(pLongView, longImage, middle));
    }
    const double dTop = Median(top), dEnd = Median(end), dJump = Median(jump);
    const double dLong = Median(longTop), dShort = Median(shortTop), dLongMiddle = Median(longMiddle);

    std::printf("1,000,000-line document (%s): original %lld text bytes, converted %lld text bytes\n",
                corpus.isEmpty() ? "made-up lines" : "mail corpus", nTextBytes[0], nTextBytes[1]);
    std::printf("%-34s %10.2f bytes of heap per text byte (limit 2.50) %s\n", "memory, original list",
                dPerByte[0], dPerByte[0] <= 2.5 ? "ok" : "OVER");
    std::printf("%-34s %10.2f bytes of heap per text byte (limit 2.50) %s\n", "memory, converted list",
                dPerByte[1], dPerByte[1] <= 2.5 ? "ok" : "OVER");
    std::printf("client area %d x %d pixels, %d lines drawn per paint\n", image.width(), image.height(),
                image.height() / (pView->m_tm.tmHeight + 2) + 1);
    Ratio("paint at the end vs the top", dEnd, dTop, 2.0);
    Ratio("paint after a far jump vs the top", dJump, dTop, 2.0);
    Ratio("Down at the end vs at the top", Median(scrollEnd), Median(scrollTop), 1.2);
    Ratio("10 MiB line vs 80-byte lines", dLong, dShort, 5.0);
    std::printf("%-34s %10.1f us, the first one %.1f us (no limit)\n", "10 MiB line, scrolled to its middle",
                dLongMiddle, dLongMiddleFirst);

    return 0;
}
