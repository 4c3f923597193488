// Clipboard benchmark, one run, ratios against peers on the same input:
//   paste  — the Quoted-printable mail corpus pasted through the Shift_JIS target (Edit > Paste)
//            vs `vuxconv --to=sjis` on the same file (run as a process, output to /dev/null); the
//            original lines are checked against the pasted text;
//   new memory — the same paste vs filling as much fresh heap as the paste's lines took, on as many
//            threads as the paste uses: the floor that the lists' own memory sets;
//   paste-unicode — the same text offered as Unicode text only, as other programs offer it, vs
//            the same vuxconv run;
//   copy   — the converted list copied (Edit > Copy) vs building the same clipboard data directly
//            from one buffer that already holds the text;
//   paints — the longest time the view went without a paint during that copy, while a timer asks
//            for a repaint every 10 ms.
// Usage: clipboard_bench VUXCONV CORPUS_DIR   (CORPUS_DIR from the corpus generator: mail_qp_jis.txt and
//        mail_qp_jis.expected.sjis). Runs on the offscreen platform unless QT_QPA_PLATFORM says else.
#include "bench_program.h"
#include "Clipboard.h"
#include "MainFrm.h"
#include "VuxApp.h"
#include "VuxDoc.h"
#include "VuxView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace BenchGui;

// The memory a list's lines take: a node and a placed slot each.
size_t ListBytes(const CExStringList& list) {
    size_t nBytes = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        nBytes += sizeof(CStringNodeList::CNode) + CString::PlacedSize(list.GetNext(pos).Size());
    return nBytes;
}

// Fills nBytes of fresh heap on nThreads threads in blocks of the size the paste's batches take,
// as the paste fills its lines' memory; returns the nanoseconds it took, threads' start included.
qint64 FillFreshMemory(size_t nBytes, unsigned nThreads) {
    constexpr size_t kBlock = 256 * 1024;
    std::vector<std::vector<void*>> blocks(nThreads);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < nThreads; ++i)
        threads.emplace_back([&mine = blocks[i], nShare = nBytes / nThreads] {
            for (size_t nDone = 0; nDone < nShare; nDone += kBlock) {
                void* p = std::malloc(kBlock);
                if (!p) std::abort();
                std::memset(p, 1, kBlock);
                mine.push_back(p);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    const qint64 ns = clock.nsecsElapsed();
    for (const std::vector<void*>& mine : blocks)
        for (void* p : mine)
            std::free(p);
    malloc_trim(0);
    return ns;
}

double Seconds(qint64 ns) {
    return double(ns) / 1e9;
}

void Report(const char* pszWhat, double dOurs, double dPeer, double dLimit) {
    const double dRatio = dOurs / dPeer;
    std::printf("%-13s %8.3f s, peer %8.3f s, ratio %5.2f (limit %.2f) %s\n", pszWhat, dOurs, dPeer, dRatio,
                dLimit, dRatio <= dLimit ? "ok" : "OVER");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipboard_bench VUXCONV CORPUS_DIR\n");
        return 2;
    }
    const QString vuxconv = QString::fromLocal8Bit(argv[1]);
    const CMailCorpus corpus(QString::fromLocal8Bit(argv[2]));
    const QString& input = corpus.mailPath;
    const QByteArray& text = corpus.mail;
    const QByteArray& expected = corpus.expected;

    CBenchProgram program(argv[0], CBenchProgram::Size::Chosen);
    CMainFrame* pFrame = program.Frame();
    if (!pFrame) return 1;
    CVuxView* pView = program.View();
    CVuxDoc* pDoc = program.Doc();

    // Paste vs vuxconv.
    {
        QElapsedTimer peer;
        peer.start();
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(vuxconv, {"--to=sjis", input});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "vuxconv failed\n");
            return 1;
        }
        const qint64 nPeer = peer.nsecsElapsed();

        auto* pData = new QMimeData;
        pData->setData(QLatin1String(kShiftJisMimeType), text);
        QGuiApplication::clipboard()->setMimeData(pData);
        QElapsedTimer ours;
        ours.start();
        pFrame->SendCommand(ID_EDIT_PASTE);
        const qint64 nOurs = ours.nsecsElapsed();
        const size_t nListBytes = ListBytes(pDoc->m_list[0]) + ListBytes(pDoc->m_list[1]);
        std::printf("pasted %lld bytes: %d original lines, %d converted lines, %.1f MB of lists\n",
                    (long long)text.size(), pDoc->m_list[0].GetCount(), pDoc->m_list[1].GetCount(),
                    double(nListBytes) / 1e6);
        Report("paste", Seconds(nOurs), Seconds(nPeer), 1.5);
        const qint64 nFill = FillFreshMemory(nListBytes, std::max(1u, std::thread::hardware_concurrency()));
        Report("new memory", Seconds(nOurs), Seconds(nFill), 1.5);
        // The original lines put back together are the pasted text (the copy below checks the
        // converted ones).
        QByteArray original;
        original.reserve(text.size());
        for (POSITION pos = pDoc->m_list[0].GetHeadPosition(); pos;) {
            const CString& line = pDoc->m_list[0].GetNext(pos);
            original.append(line.GetString(), qsizetype(line.Size()));
        }
        std::printf("original lines %s the pasted text\n", original == text ? "equal to" : "DIFFERENT FROM");

        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        pDoc->m_list[0].RemoveAll();
        pDoc->m_list[1].RemoveAll();
        ours.restart();
        pFrame->SendCommand(ID_EDIT_PASTE);
        const qint64 nUnicode = ours.nsecsElapsed();
        std::printf("pasted as Unicode: %d original lines\n", pDoc->m_list[0].GetCount());
        Report("paste-unicode", Seconds(nUnicode), Seconds(nPeer), 1.5);
    }

    // Copy of the converted list vs the same clipboard data built from one buffer.
    {
        pView->m_nDisplay = 1;
        pDoc->UpdateAllViews(nullptr);
        QCoreApplication::processEvents();

        QElapsedTimer peer;
        peer.start();
        OpenClipboard(nullptr);
        CClipboardBlock block;
        AllocClipboardBlock(block, int64_t(expected.size()) + 2);
        std::copy(expected.begin(), expected.end(), block.WritableData());
        SetClipboardText(std::move(block));
        CloseClipboard();
        const qint64 nPeer = peer.nsecsElapsed();
        QGuiApplication::clipboard()->clear();

        QElapsedTimer clock;
        CPaintClock paints(clock, pView);
        clock.start();
        pFrame->SendCommand(ID_EDIT_COPY);
        const qint64 nOurs = clock.nsecsElapsed();
        paints.Stop();

        const QByteArray copied =
            QGuiApplication::clipboard()->mimeData()->data(QLatin1String(kShiftJisMimeType));
        std::printf("copied %lld bytes, %s the expected text\n", (long long)copied.size(),
                    copied == expected ? "equal to" : "DIFFERENT FROM");
        Report("copy", Seconds(nOurs), Seconds(nPeer), 1.5);

        const qint64 nGap = paints.LongestGap(0, nOurs);
        std::printf("paints %zu during the copy, longest time without one %.1f ms (limit 100) %s\n",
                    paints.m_times.size(), double(nGap) / 1e6, nGap <= 100'000'000 ? "ok" : "OVER");
    }
    return 0;
}
