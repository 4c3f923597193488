// Decoding explorer benchmark, one run, ratios between cases measured side by side:
//   dialog / paint — "デコード候補…" on a 64 MiB mail, from the command until the dialog is shown
//                    and painted once, against one paint of the view showing the mail: as the user
//                    meets it (the ranking made and the dialog filled and drawn while the program
//                    was idle after the paste), and right after the list changed (the list's start
//                    ranked and the dialog drawn by the command itself);
//   apply / paste  — the chosen chain applied to the whole list against the paste's own
//                    line-by-line conversion of the same text.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// Usage: explorer_bench [CORPUS_DIR [RUNS]]. With CORPUS_DIR (from gen_corpus.py: mail_qp_jis.txt)
// the list is that mail; without it, 64 MiB of made-up Quoted-printable JIS mail lines.
#include "bench_program.h"
#include "ChainConversion.h"
#include "DecodeRanker.h"
#include "LineConverter.h"
#include "MainFrm.h"
#include "Resource.h"
#include "VuxApp.h"
#include "VuxDoc.h"
#include "VuxView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Quoted-printable JIS mail lines of up to 76 bytes, soft line breaks included, CR LF ends.
std::string MadeUpMail(size_t nBytes) {
    static const char* const kRuns[] = {
        "=1B$B$3$s$K$A$O=1B(B", "=1B$BF|K\\8l=1B(B", "word ", "=3D ", "=1B$B0zMQ$G$9!#=1B(B", "text "};
    std::mt19937 random(12345);
    std::string mail = "Subject: bench\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
    std::string line;
    while (mail.size() < nBytes) {
        line = random() % 5 == 0 ? "> " : "";
        while (line.size() < 60)
            line += kRuns[random() % 6];
        mail += line + (random() % 4 == 0 ? "=\r\n" : "\r\n");
    }
    return mail;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// dLimit 0: a figure without a target.
void Ratio(const char* pszWhat, double dOurs, double dPeer, double dLimit) {
    const double dRatio = dOurs / dPeer;
    std::printf("%-38s %12.1f us vs %12.1f us  ratio %6.2f", pszWhat, dOurs, dPeer, dRatio);
    if (dLimit > 0)
        std::printf(" (limit %.2f) %s\n", dLimit, dRatio <= dLimit ? "ok" : "OVER");
    else
        std::printf("\n");
}

} // namespace

int main(int argc, char* argv[]) {
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int nRuns = argc > 2 ? std::max(3, std::atoi(argv[2])) : 15;
    BenchGui::CBenchProgram program(argv[0], BenchGui::CBenchProgram::Size::Desktop);
    CMainFrame* pFrame = program.Frame();
    if (!pFrame) return 1;
    CVuxDoc* pDoc = program.Doc();
    CVuxView* pView = program.View();

    std::string text;
    if (!corpus.isEmpty()) {
        QFile file(corpus + "/mail_qp_jis.txt");
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot read mail_qp_jis.txt\n", qPrintable(corpus));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    } else {
        text = MadeUpMail(64u << 20);
    }
    CExStringBatch lines;
    lines.AddLines(text);
    CNewList made;
    made.AddTail(lines);
    pDoc->PutList(kOriginalList, made);
    pDoc->UpdateAllViews(nullptr);
    QApplication::processEvents();
    std::printf("list: %zu bytes, %d lines\n", text.size(), static_cast<int>(pDoc->m_list[0].GetCount()));

    // The dialog: from the command until the dialog has been shown and painted once; then Escape.
    // A paint of the view is taken in turn, so that the machine's load weighs on both alike; both
    // draw into images made before the clock starts.
    QImage image(pView->GetScrollArea()->viewport()->size(), QImage::Format_RGB32);
    pView->GetScrollArea()->viewport()->render(&image); // measures the font
    QImage shot;
    QElapsedTimer clock;
    const auto measure = [&](bool bJustChanged, std::vector<double>& dialog, std::vector<double>& paint) {
        for (int i = 0; i < nRuns; ++i) {
            if (bJustChanged) {
                // The views hear of a change; the paint it asks for is done, the idle work is not.
                pDoc->UpdateAllViews(nullptr);
                QApplication::sendPostedEvents();
            }
            QTimer::singleShot(0, [&] {
                auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!pModal) return;
                pModal->render(&shot);
                dialog.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
                pModal->reject();
            });
            clock.start();
            pFrame->SendCommand(ID_DATA_DECODE_CANDIDATES);
            clock.start();
            pView->GetScrollArea()->viewport()->render(&image);
            paint.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
        }
    };
    // The first run, uncounted, makes the dialog's image.
    std::vector<double> dialog, paint, dialogCold, paintCold;
    QApplication::processEvents(); // the idle work after the paste
    QTimer::singleShot(0, [&] {
        if (QWidget* pModal = QApplication::activeModalWidget()) {
            shot = QImage(pModal->size(), QImage::Format_RGB32);
            qobject_cast<QDialog*>(pModal)->reject();
        }
    });
    pFrame->SendCommand(ID_DATA_DECODE_CANDIDATES);
    measure(false, dialog, paint);
    measure(true, dialogCold, paintCold);
    if (dialog.size() != paint.size() || dialogCold.size() != paintCold.size()) {
        std::fprintf(stderr, "the dialog did not show every time\n");
        return 3;
    }

    // Applying the best chain to the whole text against the paste's line conversion of it.
    const CDecodeRanking ranking = RankDecodings(text);
    const CDecodeChain& chain = ranking.candidates.front().chain;
    std::printf("best chain: %s%s\n", chain.Name().c_str(), ranking.bUndecided ? " (undecided)" : "");
    std::vector<double> apply, paste;
    for (int i = 0; i < 3; ++i) {
        clock.start();
        const std::optional<CChainText> converted = ConvertWithChain(chain, text, [] {});
        apply.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
        if (!converted) return 4;
        LineSteps steps;
        CLineConverter converter(steps);
        std::string copy = text;
        copy.push_back('\0');
        CByteBuffer out;
        clock.start();
        converter.Convert(copy.data(), text.size(), false, true, out);
        paste.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
    }

    Ratio("dialog shown / view paint", Median(dialog), Median(paint), 1.0);
    Ratio("  right after a change / view paint", Median(dialogCold), Median(paintCold), 0);
    Ratio("apply chain / line conversion", Median(apply), Median(paste), 1.5);
    return 0;
}
