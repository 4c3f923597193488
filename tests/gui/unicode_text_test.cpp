// Text beyond code page 932 kept: clipboard text that code page 932 cannot hold comes in as UTF-8
// lists and goes out unchanged; every command knows which lists it may work on; the view draws and
// measures a UTF-8 list by its characters.
#include "Clipboard.h"
#include "Resource.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

constexpr TextEncoding kSjis = TextEncoding::Cp932;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

const std::string ESC = "\x1b";
const std::string kJisA = ESC + "$B$\"" + ESC + "(B"; // あ in JIS
const std::string kSjisA = "\x82\xa0";                // あ in Shift_JIS

const char* Name(TextEncoding encoding) {
    return encoding == kUtf8 ? "UTF-8" : "code page 932";
}

} // namespace

class UnicodeTextTest : public DocumentFixture {
protected:
    void TearDown() override {
        DocumentFixture::TearDown();
        ClearClipboard();
    }
    // Sets a list's lines and encoding and updates the views.
    void Set(int nList, TextEncoding encoding, std::initializer_list<std::string_view> lines) {
        m_pDoc->m_encoding[nList] = encoding;
        SetLines(m_pDoc, nList, lines);
    }
    // Runs a command; every question is answered with OK.
    bool Run(UINT nID) {
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Ok); });
        return Send(nID);
    }
    Lines_t Original() const { return Lines(m_pDoc->m_list[0]); }
    Lines_t Converted() const { return Lines(m_pDoc->m_list[1]); }
};

// Text with characters that code page 932 has no code for comes in as UTF-8, bare LFs made CR LF,
// decoded as any pasted text is; both lists copy back to exactly the text that was offered, and no
// Shift_JIS form is offered for it.
TEST_F(UnicodeTextTest, TextBeyondCodePage932RoundTripsFromEitherList) {
    const QString offered = QString::fromUtf8("Subject: 😀 𠮷=\n 한국어 €\n=E3=81=82 caf=C3=A9\n");
    PutUnicode(offered);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(m_pDoc->m_encoding[0], kUtf8);
    EXPECT_EQ(m_pDoc->m_encoding[1], kUtf8);
    EXPECT_EQ(Original(), (Lines_t{"Subject: 😀 𠮷=\r\n", " 한국어 €\r\n", "=E3=81=82 caf=C3=A9\r\n"}));
    EXPECT_EQ(Converted(), (Lines_t{"Subject: 😀 𠮷 한국어 €\r\n", "あ café\r\n"}));

    for (int nDisplay : {0, 1}) {
        SCOPED_TRACE(nDisplay);
        m_pView->m_nDisplay = nDisplay;
        ClearClipboard();
        ASSERT_TRUE(Run(ID_EDIT_COPY));
        EXPECT_EQ(UnicodeOnClipboard(),
                  nDisplay == 0 ? offered : QString::fromUtf8("Subject: 😀 𠮷 한국어 €\nあ café\n"));
        EXPECT_FALSE(ShiftJisOffered());
    }

    // Pasted again, the copied text gives the same lines.
    const Lines_t converted = Converted();
    CVuxDoc* pOther = NewDocument();
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(Lines(pOther->m_list[0]), converted);
    EXPECT_EQ(pOther->m_encoding[0], kUtf8);
}

// Text that fits comes in as code page 932 exactly as before, and goes out through both targets.
TEST_F(UnicodeTextTest, TextThatFitsStaysCodePage932) {
    PutUnicode(QString::fromUtf8("あ\\~ｱ①\n"));
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(m_pDoc->m_encoding[0], kSjis);
    EXPECT_EQ(Original(), (Lines_t{Sjis("あ\\~ｱ①") + "\r\n"}));
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_EQ(ShiftJisOnClipboard(), Sjis("あ\\~ｱ①") + "\r\n");
    EXPECT_EQ(UnicodeOnClipboard(), QString::fromUtf8("あ\\~ｱ①\n"));
}

// A UTF-8 list whose text happens to fit code page 932 offers the Shift_JIS target too, encoded;
// one that holds bytes which do not decode sends U+FFFD for each and no Shift_JIS target.
TEST_F(UnicodeTextTest, CopyOfAUtf8List) {
    Set(0, kUtf8, {"あa\r\n", "b"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_EQ(ShiftJisOnClipboard(), kSjisA + "a\r\nb");
    EXPECT_EQ(UnicodeOnClipboard(), QString::fromUtf8("あa\nb"));

    Set(0, kUtf8,
        {"a\xff"
         "b\xe3\x81\r\n"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_FALSE(ShiftJisOffered());
    EXPECT_EQ(UnicodeOnClipboard(), QString::fromUtf8("a\xEF\xBF\xBD"
                                                      "b\xEF\xBF\xBD\xEF\xBF\xBD\n"));
}

// Every command of the lists against each list encoding: whether it is enabled, and what the lists
// and their encodings are afterwards. The decoders run on bytes, so they work on UTF-8 too and keep
// its mark; the JIS, EUC and ESC steps make Shift_JIS and are greyed for a UTF-8 converted list.
TEST_F(UnicodeTextTest, CommandsByListEncoding) {
    struct Case {
        const char* why;
        UINT nID;
        TextEncoding originalEncoding;
        Lines_t original;
        TextEncoding convertedEncoding;
        Lines_t converted;
        bool bEnabled;
        Lines_t convertedAfter; // the original list never changes but for Cut
        TextEncoding convertedEncodingAfter;
    };
    const Case cases[] = {
        {"JIS->Shift_JIS on code page 932",
         ID_DATA_JIS2SJIS,
         kSjis,
         {"x\r\n"},
         kSjis,
         {kJisA + "\r\n"},
         true,
         {kSjisA + "\r\n"},
         kSjis},
        {"JIS->Shift_JIS greyed on UTF-8",
         ID_DATA_JIS2SJIS,
         kUtf8,
         {"x\r\n"},
         kUtf8,
         {"😀" + kJisA + "\r\n"},
         false,
         {"😀" + kJisA + "\r\n"},
         kUtf8},
        {"EUC->Shift_JIS on code page 932",
         ID_DATA_EUC2SJIS,
         kSjis,
         {"x\r\n"},
         kSjis,
         {"\xa4\xa2\r\n"},
         true,
         {kSjisA + "\r\n"},
         kSjis},
        {"EUC->Shift_JIS greyed on UTF-8",
         ID_DATA_EUC2SJIS,
         kSjis,
         {"x\r\n"},
         kUtf8,
         {"é\r\n"},
         false,
         {"é\r\n"},
         kUtf8},
        {"ESC restoration on code page 932",
         ID_DATA_RESTORE_ESC,
         kSjis,
         {"x\r\n"},
         kSjis,
         {"$B$\"(B\r\n"},
         true,
         {kJisA + "\r\n"},
         kSjis},
        {"ESC restoration greyed on UTF-8",
         ID_DATA_RESTORE_ESC,
         kSjis,
         {"x\r\n"},
         kUtf8,
         {"$B$\"(B €\r\n"},
         false,
         {"$B$\"(B €\r\n"},
         kUtf8},
        {"re-decode QP of code page 932",
         ID_DATA_REDECODE_QP,
         kSjis,
         {"=82=A0=\r\n", "x\r\n"},
         kUtf8,
         {"old"},
         true,
         {kSjisA + "x\r\n"},
         kSjis},
        {"re-decode QP of UTF-8 decodes its bytes and stays UTF-8",
         ID_DATA_REDECODE_QP,
         kUtf8,
         {"caf=C3=A9 😀=\r\n", "!\r\n"},
         kSjis,
         {"old"},
         true,
         {"café 😀!\r\n"},
         kUtf8},
        {"re-decode URL of code page 932",
         ID_DATA_REDECODE_URL,
         kSjis,
         {"%82%A0%\r\n", "41\r\n"},
         kSjis,
         {},
         true,
         {kSjisA + "A\r\n"},
         kSjis},
        {"re-decode URL of UTF-8",
         ID_DATA_REDECODE_URL,
         kUtf8,
         {"%F0%9F%98%80 한\r\n"},
         kSjis,
         {},
         true,
         {"😀 한\r\n"},
         kUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Set(0, c.originalEncoding, {});
        for (const std::string& line : c.original)
            m_pDoc->m_list[0].AddTail(CString(std::string_view(line)));
        Set(1, c.convertedEncoding, {});
        for (const std::string& line : c.converted)
            m_pDoc->m_list[1].AddTail(CString(std::string_view(line)));
        m_pDoc->UpdateAllViews(nullptr);
        m_pDoc->SetModifiedFlag(FALSE);

        EXPECT_EQ(IsEnabled(c.nID), c.bEnabled);
        EXPECT_EQ(Send(c.nID), c.bEnabled);
        EXPECT_EQ(Original(), c.original);
        EXPECT_EQ(Converted(), c.convertedAfter);
        EXPECT_EQ(m_pDoc->m_encoding[0], c.originalEncoding) << Name(m_pDoc->m_encoding[0]);
        EXPECT_EQ(m_pDoc->m_encoding[1], c.convertedEncodingAfter) << Name(m_pDoc->m_encoding[1]);
        EXPECT_EQ(m_pDoc->IsModified() != FALSE, c.bEnabled);
    }

    // Copy, cut and saving work on a list of either encoding; a cut leaves two empty lists of code
    // page 932, which the Shift_JIS conversions accept again once they hold lines.
    m_pView->m_nDisplay = 0;
    Set(0, kUtf8, {"😀\r\n"});
    Set(1, kUtf8, {"😀\r\n"});
    for (UINT nID : {ID_EDIT_COPY, ID_EDIT_CUT, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_VIEW_CONVERTED})
        EXPECT_TRUE(IsEnabled(nID)) << nID;
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_EQ(m_pDoc->m_encoding[0], kSjis);
    EXPECT_EQ(m_pDoc->m_encoding[1], kSjis);
    EXPECT_EQ(UnicodeOnClipboard(), QString::fromUtf8("😀\n"));
}

class UnicodeDrawTest : public UnicodeTextTest {
protected:
    void SetUp() override {
        UnicodeTextTest::SetUp();
        if (HasFatalFailure()) return;
        MainFrame()->GetMainWindow()->resize(800, 600);
        MainFrame()->MDIGetActive()->GetSubWindow()->showMaximized();
        ProcessEvents(20);
    }
    QImage Shown() {
        Render(m_pView);
        return Render(m_pView);
    }
};

// A UTF-8 list draws as the same text in code page 932 draws, and is as wide; a byte that does not
// decode is drawn as U+FFFD and the line goes on.
TEST_F(UnicodeDrawTest, Utf8ListDrawsAndMeasuresByItsCharacters) {
    Set(0, kSjis, {Sjis("漢字とｶﾅ abc") + "\r\n", "> " + Sjis("引用") + "\r\n"});
    const QImage sjis = Shown();
    const int nSjisWidth = m_pView->m_nTotalWidth;
    Set(0, kUtf8, {"漢字とｶﾅ abc\r\n", "> 引用\r\n"});
    EXPECT_EQ(Shown(), sjis);
    EXPECT_EQ(m_pView->m_nTotalWidth, nSjisWidth);
    EXPECT_EQ(m_pView->m_nMaxLineLength, 14); // with its CR LF, as code page 932 lines are measured

    Set(0, kUtf8,
        {"a\xEF\xBF\xBD"
         "b\r\n"});
    const QImage replaced = Shown();
    Set(0, kUtf8,
        {"a\xFF"
         "b\r\n"});
    EXPECT_EQ(Shown(), replaced);
    Set(0, kUtf8, {"a\r\n"});
    EXPECT_NE(Shown(), replaced) << "the text after the bad byte is drawn";
}

TEST_F(UnicodeDrawTest, LongUtf8LineDrawnInPieces) {
    std::string text;
    while (text.size() < 60000)
        text += "あいうえお😀abcdefg漢字0123456789";
    const std::string start = text.substr(0, 2000);
    Set(0, kUtf8, {start + "\r\n"});
    const QImage shortLine = Shown();
    Set(0, kUtf8, {text + "\r\n"});
    const QImage longLine = Shown();
    const int h = m_pView->m_tm.tmHeight;
    EXPECT_EQ(longLine.copy(0, 1, longLine.width(), h), shortLine.copy(0, 1, shortLine.width(), h));
}

TEST(ViewGeometry, LineColumnsOfUtf8) {
    const struct {
        const char* line;
        long long nColumns;
    } cases[] = {
        {"abc\r\n", 5},
        {"あ亜\r\n", 6},
        {"ｱｲ\n", 3},
        {"😀𠮷", 4},
        {"한국어", 6},
        {"é€", 3},
        {"\xFF"
         "a",
         2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CVuxView::LineColumns(CString(c.line), kUtf8), c.nColumns) << c.line;
        EXPECT_EQ(CVuxView::LineColumns(CString(c.line), kSjis), CString(c.line).GetLength());
    }
}
