// Paste through the platform's real clipboard and the command routing: how text is cut into
// lines, joined and decoded, which list the view shows afterwards, the question before replacing
// data, and the clipboard that cannot be had.
#include "Clipboard.h"
#include "MainFrm.h"
#include "ProfileKeys.h"
#include "Resource.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

const char kQuestion[] = "現在のデータが消えますがいいですね？";
const char kCannotOpen[] = "クリップボードが開けません(;_;)";

} // namespace

class PasteTest : public DocumentFixture {
protected:
    void TearDown() override {
        DocumentFixture::TearDown();
        ClearClipboard();
    }

    // Pastes from the menu; every message box that shows is answered as `answer` says.
    void Paste(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        ModalWatcher watcher([answer](QWidget* pModal) { PressMessageBoxButton(pModal, answer); });
        ASSERT_TRUE(IsEnabled(ID_EDIT_PASTE));
        ASSERT_TRUE(Send(ID_EDIT_PASTE));
        m_messages = watcher.Texts();
    }

    Lines_t Original() const { return Lines(m_pDoc->m_list[0]); }
    Lines_t Converted() const { return Lines(m_pDoc->m_list[1]); }

    QStringList m_messages;
};

// A mail's soft line break joins two lines; "=3D" decodes; the last line keeps having no line end.
TEST_F(PasteTest, WorkedExample) {
    PutShiftJis("Subject=\r\n: hi\r\n> a=3Db\r\nlast");
    Paste();
    EXPECT_TRUE(m_messages.isEmpty()) << "an empty document asks nothing";
    EXPECT_EQ(Original(), (Lines_t{"Subject=\r\n", ": hi\r\n", "> a=3Db\r\n", "last"}));
    EXPECT_EQ(Converted(), (Lines_t{"Subject: hi\r\n", "> a=b\r\n", "last"}));
    EXPECT_EQ(m_pView->m_nDisplay, 0);
    EXPECT_EQ(m_pView->m_bPaste, TRUE);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_TRUE(IsEnabled(ID_VIEW_CONVERTED));
    EXPECT_FALSE(IsEnabled(ID_VIEW_ORIGINAL));
}

// Bytes offered through the Shift_JIS target keep the line rules exactly: lines end after each
// LF, CR is an ordinary byte, and only "=" CR LF is a soft line break.
TEST_F(PasteTest, ShiftJisTargetLineRules) {
    struct Case {
        const char* pszWhy;
        std::string text;
        const char* pszPaste; // profile "bPaste", or null for none
        Lines_t original;
        Lines_t converted;
    };
    const std::string jisA = "\x1b$B$$\x1b(B"; // い in JIS
    const Case cases[] = {
        {"a trailing line end makes no empty last line",
         "a\r\nb\r\n",
         nullptr,
         {"a\r\n", "b\r\n"},
         {"a\r\n", "b\r\n"}},
        {"a blank line is a line of its own",
         "a\r\n\r\nb",
         nullptr,
         {"a\r\n", "\r\n", "b"},
         {"a\r\n", "\r\n", "b"}},
        {"LF-only lines; \"=\" before a bare LF is no soft break and stays",
         "a\nx=\ny",
         nullptr,
         {"a\n", "x=\n", "y"},
         {"a\n", "x=\n", "y"}},
        {"a CR alone does not end a line", "a\rb", nullptr, {"a\rb"}, {"a\rb"}},
        {"JIS inside Quoted-printable, converted by default",
         "=1B$B$$=1B(B\r\n",
         nullptr,
         {"=1B$B$$=1B(B\r\n"},
         {"\x82\xa2\r\n"}},
        {"bPaste 1 converts", "=1B$B$$=1B(B\r\n", "1", {"=1B$B$$=1B(B\r\n"}, {"\x82\xa2\r\n"}},
        {"bPaste 0 keeps the escape sequences",
         "=1B$B$$=1B(B\r\n",
         "0",
         {"=1B$B$$=1B(B\r\n"},
         {jisA + "\r\n"}},
        {"the held text of a last soft break is decoded, not lost",
         "a\r\nx=\r\n",
         nullptr,
         {"a\r\n", "x=\r\n"},
         {"a\r\n", "x"}},
        {"text ends at its first zero byte",
         std::string("ab\r\ncd\0ef", 9),
         nullptr,
         {"ab\r\n", "cd"},
         {"ab\r\n", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        WriteProfile(c.pszPaste ? std::string("[Option]\nbPaste=") + c.pszPaste + "\n" : "");
        SetLines(m_pDoc, 0, {});
        SetLines(m_pDoc, 1, {});
        PutShiftJis(c.text);
        Paste();
        EXPECT_EQ(Original(), c.original);
        EXPECT_EQ(Converted(), c.converted);
        EXPECT_EQ(m_pView->m_bPaste, c.pszPaste ? std::atoi(c.pszPaste) : 1);
    }
}

// Text from other programs comes as Unicode with LF line ends: it arrives with CR LF, so a soft
// line break copied on this desktop joins; text with a character that code page 932 has no code
// for comes in as UTF-8, and the text ends at U+0000.
TEST_F(PasteTest, UnicodeTextGetsCrLfAndCodePage932) {
    PutUnicode(QString::fromUtf8("Subject=\n: あ\n") + QChar(0) + QString::fromUtf8("gone\n"));
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"Subject=\r\n", ": \x82\xa0\r\n"}));
    EXPECT_EQ(Converted(), (Lines_t{"Subject: \x82\xa0\r\n"}));
    EXPECT_EQ(m_pDoc->m_encoding[0], TextEncoding::Cp932);

    PutUnicode(QString::fromUtf8("Subject=\n: あ€😀\n") + QChar(0) + QString::fromUtf8("gone\n"));
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"Subject=\r\n", ": あ€😀\r\n"}));
    EXPECT_EQ(Converted(), (Lines_t{"Subject: あ€😀\r\n"}));
    EXPECT_EQ(m_pDoc->m_encoding[0], TextEncoding::Utf8);

    // A CR LF that is already there stays one CR LF; a lone CR stays a byte of its line.
    PutUnicode(QString::fromUtf8("a\r\nb\rc\n"));
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"a\r\n", "b\rc\r\n"}));
}

// The clipboard's text ends at its first zero byte, but not silently: the status bar's list pane
// says how many bytes after it were left out, in either clipboard form, until a paste takes all.
TEST_F(PasteTest, ZeroByteEndsTheTextAndTheStatusBarCountsWhatFollows) {
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(pFrame, nullptr);
    auto listPane = [pFrame] {
        pFrame->m_wndStatusBar.UpdatePaneTexts();
        return std::string(pFrame->m_wndStatusBar.GetPaneText(1).GetString());
    };
    const std::string note = "ゼロバイトの後の ";

    PutShiftJis(std::string("ab\r\ncd\0ef\r\n\0z", 12));
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"ab\r\n", "cd"}));
    EXPECT_EQ(m_pDoc->m_nBytesAfterZero, 5u);
    EXPECT_NE(listPane().find(note + "5 バイトは取り込んでいません"), std::string::npos) << listPane();

    // Unicode text: counted in the bytes it came as (CR LF line ends, UTF-8 for 😀).
    PutUnicode(QString::fromUtf8("a\n") + QChar(0) + QString::fromUtf8("😀\n"));
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"a\r\n"}));
    EXPECT_EQ(m_pDoc->m_nBytesAfterZero, 6u);
    EXPECT_NE(listPane().find(note + "6 バイト"), std::string::npos) << listPane();

    // A zero byte that is the last byte leaves nothing out; nor does text without one.
    for (const std::string& text : {std::string("a\r\n\0", 4), std::string("a\r\n")}) {
        PutShiftJis(text);
        Paste();
        EXPECT_EQ(Original(), (Lines_t{"a\r\n"}));
        EXPECT_EQ(m_pDoc->m_nBytesAfterZero, 0u);
        EXPECT_EQ(listPane().find(note), std::string::npos) << listPane();
    }
}

// A large paste must not copy the clipboard's text before converting it: the bytes read are the
// clipboard's own, and only filling a block makes it copy them (the clipboard's text stays).
TEST_F(PasteTest, ClipboardBytesAreReadInPlaceAndCopiedOnlyToBeFilled) {
    PutShiftJis("a=3D\r\nb");
    const QByteArray offered =
        QGuiApplication::clipboard()->mimeData()->data(QLatin1String(kShiftJisMimeType));
    CClipboardScope clipboard;
    ASSERT_TRUE(clipboard.Open(m_pView));
    CClipboardBlock block;
    TextEncoding encoding = TextEncoding::Utf8;
    ASSERT_EQ(GetClipboardBytes(block, encoding), ClipboardRead::Text);
    EXPECT_EQ(encoding, TextEncoding::Cp932);
    EXPECT_EQ(std::string(block.Data(), block.Size()), "a=3D\r\nb");
    EXPECT_EQ(block.Data(), offered.constData()) << "the read copied the clipboard's bytes";

    char* pFill = block.WritableData();
    EXPECT_NE(pFill, offered.constData());
    pFill[0] = 'x';
    EXPECT_EQ(std::string(block.Data(), block.Size()), "x=3D\r\nb");
    clipboard.Close();
    EXPECT_EQ(ShiftJisOnClipboard(), "a=3D\r\nb");
}

TEST_F(PasteTest, QuestionBeforeReplacingAndItsCancel) {
    SetLines(m_pDoc, 0, {"old=\r\n", "line\r\n"});
    SetLines(m_pDoc, 1, {"oldline\r\n"});
    m_pView->m_nDisplay = 1;
    m_pDoc->SetModifiedFlag(FALSE);
    PutShiftJis("new\r\n");

    Paste(QMessageBox::Cancel);
    EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(kQuestion)});
    EXPECT_EQ(Original(), (Lines_t{"old=\r\n", "line\r\n"}));
    EXPECT_EQ(Converted(), (Lines_t{"oldline\r\n"}));
    EXPECT_EQ(m_pView->m_nDisplay, 1);
    EXPECT_FALSE(m_pDoc->IsModified());

    Paste(QMessageBox::Ok);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(Original(), (Lines_t{"new\r\n"}));
    EXPECT_EQ(m_pView->m_nDisplay, 0);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Only the original list is looked at: converted lines alone ask nothing.
    SetLines(m_pDoc, 0, {});
    SetLines(m_pDoc, 1, {"x\r\n"});
    Paste();
    EXPECT_TRUE(m_messages.isEmpty());
}

// While another window holds the clipboard open, a paste says so and loses nothing.
TEST_F(PasteTest, ClipboardThatCannotBeHadLeavesTheDocument) {
    SetLines(m_pDoc, 0, {"keep\r\n"});
    SetLines(m_pDoc, 1, {"kept\r\n"});
    m_pView->m_nDisplay = 1;
    m_pDoc->SetModifiedFlag(FALSE);
    PutShiftJis("new\r\n");

    CWnd other;
    ASSERT_TRUE(OpenClipboard(&other));
    QStringList captions;
    {
        ModalWatcher watcher([&captions](QWidget* pModal) {
            captions.append(pModal->windowTitle());
            PressMessageBoxButton(pModal, QMessageBox::Ok);
        });
        ASSERT_TRUE(Send(ID_EDIT_PASTE));
        m_messages = watcher.Texts();
    }
    CloseClipboard();

    EXPECT_EQ(m_messages, (QStringList{QString::fromUtf8(kQuestion), QString::fromUtf8(kCannotOpen)}));
    EXPECT_EQ(captions.value(1), AfxGetAppTitle());
    EXPECT_EQ(AfxGetAppTitle(), QString::fromUtf8("Windows アプリケーション VUX"));
    EXPECT_EQ(Original(), (Lines_t{"keep\r\n"}));
    EXPECT_EQ(Converted(), (Lines_t{"kept\r\n"}));
    EXPECT_EQ(m_pView->m_nDisplay, 1);
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_FALSE(IsClipboardOpen()) << "the paste gave the clipboard back";

    // Once it is free again the paste goes through.
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"new\r\n"}));
}

// No text on the clipboard empties the document and marks it modified, without a message.
TEST_F(PasteTest, EmptyOrImageOnlyClipboard) {
    for (bool bImage : {false, true}) {
        SCOPED_TRACE(bImage ? "image only" : "empty");
        SetLines(m_pDoc, 0, {"a\r\n"});
        SetLines(m_pDoc, 1, {"a\r\n"});
        m_pDoc->SetModifiedFlag(FALSE);
        if (bImage)
            PutImage();
        else
            ClearClipboard();
        Paste();
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(kQuestion)});
        EXPECT_TRUE(Original().empty());
        EXPECT_TRUE(Converted().empty());
        EXPECT_TRUE(m_pDoc->IsModified());
        EXPECT_FALSE(IsEnabled(ID_EDIT_COPY));
    }
}

// "nData" picks the list shown after a paste; a value that names no list shows the original and
// stays in the profile as it was. Only the pasting view changes its choice.
TEST_F(PasteTest, ListShownAfterPasteFollowsNData) {
    CVuxView* pOther = NewWindow();
    ASSERT_NE(pOther, m_pView);
    pOther->m_nDisplay = 1;
    struct Case {
        const char* pszData;
        int nDisplay;
    };
    for (const Case& c : {Case{"0", 0}, Case{"1", 1}, Case{"7", 0}, Case{"-1", 0}}) {
        SCOPED_TRACE(c.pszData);
        WriteProfile(std::string("[Option]\nnData=") + c.pszData + "\n");
        SetLines(m_pDoc, 0, {});
        PutShiftJis("a=41\r\n");
        m_pView->m_nDisplay = 1 - c.nDisplay;
        Activate(m_pView);
        Paste();
        EXPECT_EQ(m_pView->m_nDisplay, c.nDisplay);
        EXPECT_EQ(pOther->m_nDisplay, 1);
        EXPECT_EQ(VuxProfile::GetInt(VuxProfile::nData), std::atoi(c.pszData));
    }
}

// A text of many blocks, converted on several threads, gives the lines that the one-line-at-a-time
// re-decode gives: soft-broken runs meet block boundaries, one logical line is longer than a
// block, and a zero byte in a later block ends the text in the middle of a soft-broken run, with
// more blocks behind it.
TEST_F(PasteTest, LargeTextGivesTheLinesOfTheLineByLineDecode) {
    std::string text;
    const char* const pieces[] = {"plain ascii line\r\n",
                                  "=1B$B$$$m$O=1B(B a=3Db\r\n",
                                  "> quoted =\r\n",
                                  "soft=\r\n",
                                  "LF only\n",
                                  "=\r\n",
                                  "\r\n",
                                  "cr\rinside\r\n"};
    unsigned seed = 1;
    while (text.size() < 600 * 1024) {
        seed = seed * 1103515245 + 12345;
        text += pieces[(seed >> 16) % std::size(pieces)];
    }
    for (int i = 0; i < 9000; ++i)
        text += "a long logical line=\r\n"; // about 200 KiB
    text += "its end\r\n";
    while (text.size() < 1000 * 1024)
        text += "x=3D\r\n";
    text += "soft=\r\n=41";
    const size_t nZero = text.size();
    text += std::string("\0=\r\nbeyond the end\r\n", 19);
    while (text.size() < 1400 * 1024)
        text += "blocks that are not text\r\n";

    WriteProfile("[Option]\nbReConv=1\n");
    PutShiftJis(text);
    Paste();
    std::string original;
    for (const std::string& line : Original())
        original += line;
    EXPECT_TRUE(original == text.substr(0, nZero));
    const Lines_t pasted = Converted();
    EXPECT_EQ(pasted.back(), "softA");
    size_t nLongest = 0;
    for (const std::string& line : Original())
        nLongest = std::max(nLongest, line.size());
    EXPECT_EQ(size_t(m_pView->m_nMaxLineLength), nLongest);

    ASSERT_TRUE(Send(ID_DATA_REDECODE_QP));
    EXPECT_TRUE(Converted() == pasted);
    // The view's extent knows the longest converted line after the re-decode too.
    ASSERT_TRUE(Send(ID_VIEW_CONVERTED));
    nLongest = 0;
    for (const std::string& line : pasted)
        nLongest = std::max(nLongest, line.size());
    EXPECT_EQ(size_t(m_pView->m_nMaxLineLength), nLongest);
}

// No line length limit: a 100,000-byte line, and a logical line joined from many soft breaks far
// longer than any fixed buffer, come through whole.
TEST_F(PasteTest, LongLinesAreNotCut) {
    std::string longLine;
    for (int i = 0; i < 100000 / 4; ++i)
        longLine += "=41b";
    std::string joined;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        joined += std::string(999, 'x') + "=\r\n";
        expected += std::string(999, 'x');
    }
    joined += "end\r\n";
    expected += "end\r\n";
    PutShiftJis(longLine + "\r\n" + joined);
    Paste();
    ASSERT_EQ(m_pDoc->m_list[0].GetCount(), 2 + 40);
    EXPECT_EQ(m_pDoc->m_list[0].GetHead().GetLength(), 100000 + 2);
    const Lines_t converted = Converted();
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].size(), 50000u + 2);
    EXPECT_EQ(converted[0].substr(0, 4), "AbAb");
    EXPECT_EQ(converted[1], expected);
}
