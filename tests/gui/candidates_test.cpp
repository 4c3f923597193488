// The decoding explorer: "デコード候補…" lists the ranked decodings of the original list, arrow keys
// move, Enter applies the current one to the converted list, Escape changes nothing; the status
// bar names the chain applied in the dialog's words. The automatic paste ("nPasteDecode" 2)
// applies the best decoding itself, or pastes as always when the ranking is undecided.
#include "ApplyChain.h"
#include "ChainSteps.h"
#include "DecodeCandidatesDlg.h"
#include "DecodeRanker.h"
#include "Resource.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

// こんにちは written in UTF-8 and read as code page 932: 縺薙ｓ縺ｫ縺｡縺ｯ. As a list holds it, the
// code page 932 bytes of the mojibake are the UTF-8 bytes of the text.
const std::string kMojibake = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\r\n";

std::string Joined(const Lines_t& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// What the dialog showed, and the keys pressed in it.
struct DialogSeen {
    QStringList items;
    int nCurrent = -1;
    QString note;
    QWidget* pDialog = nullptr;
};

} // namespace

class CandidatesTest : public ListsFixture {
protected:
    void TearDown() override {
        ListsFixture::TearDown();
        ClearClipboard();
    }

    // Opens the dialog, records what it shows and presses the keys in its list.
    DialogSeen Explore(std::initializer_list<int> keys) {
        DialogSeen seen;
        ModalWatcher watcher([&seen, keys](QWidget* pModal) {
            auto* pList = pModal->findChild<QListWidget*>();
            if (!pList) { // a message box: an answer the test did not expect
                PressMessageBoxButton(pModal, QMessageBox::Ok);
                return;
            }
            for (int i = 0; i < pList->count(); ++i)
                seen.items << pList->item(i)->text();
            seen.nCurrent = pList->currentRow();
            seen.pDialog = pModal;
            for (QLabel* pLabel : pModal->findChildren<QLabel*>())
                seen.note += pLabel->text();
            EXPECT_EQ(pModal->focusWidget(), pList); // the keys go to the list once the dialog is active
            for (int key : keys)
                QTest::keyClick(pList, static_cast<Qt::Key>(key));
        });
        EXPECT_TRUE(Send(ID_DATA_DECODE_CANDIDATES));
        EXPECT_EQ(watcher.Count(), 1);
        return seen;
    }

    std::string ListPane() {
        CCmdUI ui(ID_INDICATOR_LIST);
        ui.DoUpdate(m_pView);
        return ui.m_strText;
    }

    void Paste() {
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Ok); });
        ASSERT_TRUE(Send(ID_EDIT_PASTE));
    }
};

// The command needs lines in the original list.
TEST_F(CandidatesTest, GreyedWhileTheOriginalListIsEmpty) {
    Start({}, {"a\r\n"}, 1);
    EXPECT_FALSE(IsEnabled(ID_DATA_DECODE_CANDIDATES));
    EXPECT_FALSE(Send(ID_DATA_DECODE_CANDIDATES));
    Start({"a\r\n"}, {}, 0);
    EXPECT_TRUE(IsEnabled(ID_DATA_DECODE_CANDIDATES));
}

// Mojibake: the first candidate reads the bytes as UTF-8; Enter makes it the converted list, shown
// by the view that ran the command, the document modified, and the status bar names the chain in
// the words the dialog used.
TEST_F(CandidatesTest, EnterAppliesTheFirstCandidate) {
    Start({kMojibake}, {"stale\r\n"}, 0);
    CVuxView* pSecond = NewWindow();
    Activate(m_pView);
    const DialogSeen seen = Explore({Qt::Key_Return});
    ASSERT_FALSE(seen.items.isEmpty());
    EXPECT_EQ(seen.nCurrent, 0);
    EXPECT_TRUE(seen.items[0].startsWith("1  UTF-8  ")) << seen.items[0].toStdString();
    EXPECT_EQ(Converted(), Lines_t{Sjis("こんにちは\r\n")});
    EXPECT_EQ(m_pDoc->m_encoding[1], TextEncoding::Cp932);
    EXPECT_EQ(Original(), Lines_t{kMojibake});
    EXPECT_EQ(m_pView->m_nDisplay, 1);
    EXPECT_EQ(pSecond->m_nDisplay, 0);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(ListPane(), "変換済みデータ  UTF-8  1 行");
}

// Escape closes the dialog and changes nothing, after the arrows moved too.
TEST_F(CandidatesTest, EscapeChangesNothing) {
    Start({kMojibake}, {"stale\r\n"}, 0);
    const DialogSeen seen = Explore({Qt::Key_Down, Qt::Key_Escape});
    EXPECT_GE(seen.items.size(), 2);
    EXPECT_EQ(Converted(), Lines_t{"stale\r\n"});
    EXPECT_EQ(m_pView->m_nDisplay, 0);
    EXPECT_FALSE(m_pDoc->IsModified());
}

// The ranking made ahead, while the program is idle, is never shown for a list that changed since:
// through a command that updates the views, or in place with no update at all. The dialog's window
// is made once and reused, its rows made anew and the focus back on the list each time.
TEST_F(CandidatesTest, RankingMadeAheadIsNeverStale) {
    Start({kMojibake}, {}, 0);
    ProcessEvents(50); // the idle time in which the ranking and the dialog are made
    const DialogSeen first = Explore({Qt::Key_Tab, Qt::Key_Escape}); // the focus leaves the list
    ASSERT_FALSE(first.items.isEmpty());
    EXPECT_TRUE(first.items[0].startsWith("1  UTF-8  ")) << first.items[0].toStdString();

    // Changed through the lists' update, with no idle time in between.
    Start({Sjis("こんにちは、世界。\r\n")}, {}, 0);
    DialogSeen seen = Explore({Qt::Key_Escape});
    ASSERT_FALSE(seen.items.isEmpty());
    EXPECT_TRUE(seen.items[0].startsWith("1  SJIS  ")) << seen.items[0].toStdString();

    // Changed in place, nothing told, after idle time in which the clean text was ranked again.
    ProcessEvents(50);
    m_pDoc->m_list[0].SetAt(m_pDoc->m_list[0].GetHeadPosition(), kMojibake.c_str());
    seen = Explore({Qt::Key_Return});
    ASSERT_FALSE(seen.items.isEmpty());
    EXPECT_TRUE(seen.items[0].startsWith("1  UTF-8  ")) << seen.items[0].toStdString();
    EXPECT_EQ(Converted(), Lines_t{Sjis("こんにちは\r\n")});
    EXPECT_EQ(seen.pDialog, first.pDialog); // the same window, built once
}

// Long chain names are broken to the row's width: between the steps where they fit, between the
// characters of a step wider than a row (never inside a character), no line empty.
TEST_F(CandidatesTest, TitlesAreBrokenToTheRowWidth) {
    // Ten pixels a character, whatever its width in bytes.
    const auto measure = [](std::string_view text) {
        int n = 0;
        for (const char c : text)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10 : 0;
        return n;
    };
    const struct {
        const char* pszWhy;
        const char* pszTitle;
        int nWidth;
        Lines_t expected;
    } cases[] = {
        {"fits", "1  UTF-8  1.000", 400, {"1  UTF-8  1.000"}},
        {"between the steps, each arrow left at the end of its line",
         "3  QP → JIS → UTF-8  0.012",
         100,
         {"3  QP → ", "JIS → ", "UTF-8  ", "0.012"}},
        {"a step wider than a row, between its characters",
         "1  化け戻し(UTF-8をSJISで)  0.5",
         80,
         {"1  化け戻し(", "UTF-8をSJ", "ISで)  ", "0.5"}},
        {"narrower than a character: one a line", "ab", 5, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(CDecodeCandidatesDlg::WrapTitle(c.pszTitle, c.nWidth, measure), c.expected);
    }
}

// The arrows pick another candidate: what Enter applies is that candidate's text, under its
// chain's words, and the status bar then names that chain.
TEST_F(CandidatesTest, ArrowsPickAnotherCandidate) {
    Start({kMojibake}, {}, 0);
    const CDecodeRanking ranking = RankDecodings(kMojibake);
    ASSERT_GE(ranking.candidates.size(), 3u);
    const DialogSeen seen = Explore({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return});
    ASSERT_EQ(static_cast<size_t>(seen.items.size()), ranking.candidates.size());
    const CDecodeCandidate& second = ranking.candidates[1];
    const std::string words = StepWords(ChainStepIds(second.chain));
    EXPECT_TRUE(seen.items[1].startsWith(QString::fromStdString("2  " + words + "  ")))
        << seen.items[1].toStdString();
    std::string shown;
    for (const std::string& line : Converted())
        shown += line;
    std::string text;
    ASSERT_TRUE(
        EncodeCharset(m_pDoc->m_encoding[1] == TextEncoding::Utf8 ? CharsetKind::Utf8 : CharsetKind::Cp932,
                      second.text, text));
    EXPECT_EQ(shown, text);
    EXPECT_EQ(ListPane(), "変換済みデータ  " + words + "  1 行");
}

// Clean Japanese is its own first candidate, and applying it leaves every byte as it was.
TEST_F(CandidatesTest, CleanTextComesFirstAsItIs) {
    const Lines_t clean = {Sjis("こんにちは、世界。\r\n"), Sjis("> 引用です\r\n")};
    Start(clean, {}, 0);
    const DialogSeen seen = Explore({Qt::Key_Return});
    ASSERT_FALSE(seen.items.isEmpty());
    EXPECT_TRUE(seen.items[0].startsWith("1  SJIS  ")) << seen.items[0].toStdString();
    EXPECT_EQ(Converted(), clean);
}

// A decoding whose text code page 932 cannot hold gives a UTF-8 list.
TEST_F(CandidatesTest, TextBeyondCodePage932IsKeptAsUtf8) {
    // 안녕하세요 in UTF-8, in Base64.
    Start({"7JWI64WV7ZWY7IS47JqU\r\n"}, {}, 0);
    const DialogSeen seen = Explore({Qt::Key_Return});
    ASSERT_FALSE(seen.items.isEmpty());
    EXPECT_TRUE(seen.items[0].startsWith("1  Base64 → UTF-8  ")) << seen.items[0].toStdString();
    EXPECT_EQ(Converted(), Lines_t{"안녕하세요"}); // the line end was not encoded
    EXPECT_EQ(m_pDoc->m_encoding[1], TextEncoding::Utf8);
}

// Undecided: the dialog says so and marks the two alternatives, next to each other at the top.
TEST_F(CandidatesTest, UndecidedIsShownAsSuch) {
    Start({"\xC3\xA9"}, {}, 0); // é in UTF-8, ﾃｩ in code page 932
    const DialogSeen seen = Explore({Qt::Key_Escape});
    ASSERT_GE(seen.items.size(), 2);
    EXPECT_TRUE(seen.note.contains(QString::fromUtf8("判定できません"))) << seen.note.toStdString();
    EXPECT_TRUE(seen.items[0].endsWith(QString::fromUtf8("(判定不能)")));
    EXPECT_TRUE(seen.items[1].endsWith(QString::fromUtf8("(判定不能)")));
    if (seen.items.size() > 2) EXPECT_FALSE(seen.items[2].endsWith(QString::fromUtf8("(判定不能)")));
}

// A large list is ranked on its start, which the dialog says; the chosen chain converts all of it.
TEST_F(CandidatesTest, LargeListIsRankedOnASample) {
    Lines_t original;
    Lines_t expected;
    for (int i = 0; i < 40000; ++i) { // about 1.2 MB: several blocks
        original.push_back("=1B$B$3$s$K$A$O=1B(B " + std::to_string(i) + "\r\n");
        expected.push_back(Sjis("こんにちは ") + std::to_string(i) + "\r\n");
    }
    Start(original, {}, 0);
    const DialogSeen seen = Explore({Qt::Key_Return});
    ASSERT_FALSE(seen.items.isEmpty());
    EXPECT_TRUE(seen.note.contains(QString::fromUtf8("先頭"))) << seen.note.toStdString();
    EXPECT_TRUE(seen.items[0].startsWith("1  QP → JIS  ")) << seen.items[0].toStdString();
    EXPECT_EQ(Converted(), expected);
}

// "nPasteDecode" 2: the paste applies the best decoding; a Base64 snippet, JIS that lost its ESC
// bytes and mojibake each come in readable, the original list as pasted.
TEST_F(CandidatesTest, AutomaticPasteAppliesTheBestDecoding) {
    const struct {
        const char* pszWhy;
        std::string pasted;
        std::string converted; // UTF-8
        const char* pszSteps;
    } cases[] = {
        {"Base64 of UTF-8 (the line end was not encoded)", "44GT44KT44Gr44Gh44Gv44CB5LiW55WM\r\n",
         "こんにちは、世界", "Base64 → UTF-8"},
        {"JIS that lost its ESC bytes", "$B$3$s$K$A$O!\"@$3&(B\r\n", "こんにちは、世界\r\n", "ESC復元 → JIS"},
        {"mojibake", kMojibake, "こんにちは\r\n", "UTF-8"},
    };
    WriteProfile("[Option]\nnData=1\nnPasteDecode=2\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        PutShiftJis(c.pasted);
        Paste();
        EXPECT_EQ(Joined(Original()), c.pasted);
        EXPECT_EQ(Joined(Converted()), Sjis(c.converted.c_str()));
        EXPECT_EQ(m_pView->m_nDisplay, 1);
        EXPECT_EQ(ListPane(), std::string("変換済みデータ  ") + c.pszSteps + "  1 行");
    }
}

// Undecided, the automatic paste is today's paste, and the status bar says why and where the
// alternatives are.
TEST_F(CandidatesTest, UndecidedAutomaticPasteIsTodaysPaste) {
    WriteProfile("[Option]\nnPasteDecode=2\n");
    PutShiftJis("\xC3\xA9"); // é in UTF-8, ﾃｩ in code page 932
    Paste();
    EXPECT_EQ(Converted(), Lines_t{"\xC3\xA9"});
    EXPECT_EQ(ListPane(), "元のデータ  貼り付け  1 行");
    const std::string message = MainFrame()->m_wndStatusBar.GetPaneText(0).GetString();
    EXPECT_NE(message.find("候補を決められない"), std::string::npos) << message;
    EXPECT_NE(message.find("デコード候補…"), std::string::npos) << message;
}
