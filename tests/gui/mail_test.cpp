// The whole-mail decoding in the program: the command on the original list, and the paste that
// decodes the whole mail when "nPasteDecode" asks for it. Which list each view shows afterwards,
// the modified flag, when the command is greyed.
#include "Resource.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QMessageBox>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

// An ISO-2022-JP mail: its Subject is one JIS run split across two encoded words (the second one
// folded onto the next line), its From an encoded name; a JIS part with a quoted line, then a
// Base64 UTF-8 part.
const Lines_t kMail = {
    "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\r\n",
    "To: user@example.jp\r\n",
    "Subject: =?ISO-2022-JP?B?GyRCRnxLXA==?=\r\n",
    " =?ISO-2022-JP?B?OGwkTjdvTD4bKEI=?=\r\n",
    "MIME-Version: 1.0\r\n",
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n",
    "\r\n",
    "--b1\r\n",
    "Content-Type: text/plain; charset=ISO-2022-JP\r\n",
    "\r\n",
    "\x1b$B$3$s$K$A$O!\"@$3&!#\x1b(B\r\n",
    "> \x1b$B0zMQ$G$9\x1b(B\r\n",
    "--b1\r\n",
    "Content-Type: text/plain; charset=UTF-8\r\n",
    "Content-Transfer-Encoding: base64\r\n",
    "\r\n",
    "VVRGLTgg44Gu5pys5paH44Gn44GZ44CCDQo=\r\n",
    "--b1--\r\n",
};

// What the mail reads as, one code page 932 line each.
Lines_t MailText() {
    Lines_t lines;
    for (const char* psz :
         {"From: 山田 <yamada@example.jp>\r\n", "To: user@example.jp\r\n", "Subject: 日本語の件名\r\n",
          "\r\n", "こんにちは、世界。\r\n", "> 引用です\r\n", "\r\n", "UTF-8 の本文です。\r\n"})
        lines.push_back(Sjis(psz));
    return lines;
}

std::string Joined(const Lines_t& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

} // namespace

class MailTest : public ListsFixture {
protected:
    void TearDown() override {
        ListsFixture::TearDown();
        ClearClipboard();
    }
    // Pastes from the menu, confirming the question before data is replaced.
    void Paste() {
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Ok); });
        ASSERT_TRUE(Send(ID_EDIT_PASTE));
    }
};

// The command needs lines in the original list; the converted list does not matter.
TEST_F(MailTest, GreyedWhileTheOriginalListIsEmpty) {
    Start({}, {"a\r\n"}, 1);
    EXPECT_FALSE(IsEnabled(ID_DATA_DECODE_MAIL));
    EXPECT_FALSE(Send(ID_DATA_DECODE_MAIL));
    EXPECT_EQ(Converted(), Lines_t{"a\r\n"});
    Start({"a\r\n"}, {}, 0);
    EXPECT_TRUE(IsEnabled(ID_DATA_DECODE_MAIL));
}

// The original list read as one mail replaces the converted list; the view that ran the command
// shows it, another view of the document keeps its choice and shows the new lines.
TEST_F(MailTest, DecodesTheOriginalListAsOneMail) {
    Start(kMail, {"stale\r\n", "stale\r\n"}, 0);
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, m_pView);
    Activate(m_pView);
    ASSERT_TRUE(Send(ID_DATA_DECODE_MAIL));
    EXPECT_EQ(Converted(), MailText());
    EXPECT_EQ(Original(), kMail);
    EXPECT_EQ(m_pView->m_nDisplay, 1);
    EXPECT_EQ(pSecond->m_nDisplay, 0);
    EXPECT_EQ(m_pView->m_nLineCount, static_cast<int>(MailText().size()));
    EXPECT_TRUE(m_pDoc->IsModified());

    // Run again, it gives the same lines, not lines added to the old ones.
    ASSERT_TRUE(Send(ID_DATA_DECODE_MAIL));
    EXPECT_EQ(Converted(), MailText());
}

// Parts that are not text are listed by name, type and decoded size, never shown as bytes.
TEST_F(MailTest, PartsThatAreNotTextAreListed) {
    Start({"Subject: files\r\n", "Content-Type: multipart/mixed; boundary=x\r\n", "\r\n", "--x\r\n",
           "Content-Type: application/pdf\r\n",
           "Content-Disposition: attachment; filename*=UTF-8''%E8%B3%87%E6%96%99.pdf\r\n",
           "Content-Transfer-Encoding: base64\r\n", "\r\n", "JVBERi0=\r\n", "--x\r\n",
           "Content-Type: image/png\r\n", "Content-Transfer-Encoding: base64\r\n", "\r\n", "iVBORw0KGgo=\r\n",
           "--x--\r\n"},
          {}, 0);
    ASSERT_TRUE(Send(ID_DATA_DECODE_MAIL));
    EXPECT_EQ(Converted(),
              (Lines_t{"Subject: files\r\n", "\r\n", Sjis("[添付] 資料.pdf (application/pdf, 5 bytes)\r\n"),
                       Sjis("[添付] (名前なし) (image/png, 8 bytes)\r\n")}));
}

// "nPasteDecode" 1 makes the paste decode the whole mail into the converted list, as 2 does when the
// whole mail is the best decoding; 0, the default, and any value it does not name decode line by
// line as always. The original list is the pasted lines either way, and "nData" picks the list shown.
TEST_F(MailTest, PasteDecodesTheWholeMailWhenAsked) {
    const Lines_t mail = {"Subject: plain\r\n", "Content-Transfer-Encoding: base64\r\n", "\r\n",
                          "44GC44GE\r\n"};
    const Lines_t wholeMail = {"Subject: plain\r\n", "\r\n", Sjis("あい\r\n")};
    const struct {
        const char* pszProfile;
        Lines_t converted;
    } cases[] = {
        {"[Option]\nnData=1\n", mail},
        {"[Option]\nnData=1\nnPasteDecode=0\n", mail},
        {"[Option]\nnData=1\nnPasteDecode=1\n", wholeMail},
        {"[Option]\nnData=1\nnPasteDecode=2\n", wholeMail}, // the best decoding: the whole mail
        {"[Option]\nnData=1\nnPasteDecode=9\n", mail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszProfile);
        WriteProfile(c.pszProfile);
        PutShiftJis(Joined(mail));
        Paste();
        EXPECT_EQ(Original(), mail);
        EXPECT_EQ(Converted(), c.converted);
        EXPECT_EQ(m_pView->m_nDisplay, 1);
        EXPECT_TRUE(m_pDoc->IsModified());
    }

    // The mail of the other tests, whole.
    WriteProfile("[Option]\nnPasteDecode=1\n");
    PutShiftJis(Joined(kMail));
    Paste();
    EXPECT_EQ(Original(), kMail);
    EXPECT_EQ(Converted(), MailText());
}

// Text copied from another program (Unicode, LF line ends) comes in with CR LF, as the mail's own
// form has them; the mail decoding sees the text up to a zero byte, as the original list does.
TEST_F(MailTest, PastedMailIsTheOriginalListsText) {
    WriteProfile("[Option]\nnPasteDecode=1\n");
    PutUnicode(QString::fromUtf8("Subject: =?UTF-8?B?44GC?=\n\n=E3=81=84 stays\n"));
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"Subject: =?UTF-8?B?44GC?=\r\n", "\r\n", "=E3=81=84 stays\r\n"}));
    EXPECT_EQ(Converted(), (Lines_t{Sjis("Subject: あ\r\n"), "\r\n", "=E3=81=84 stays\r\n"}));
    EXPECT_EQ(m_pView->m_nDisplay, 0);

    PutShiftJis(std::string("Subject: a\r\n\r\nbody\r\n\0Subject: b\r\n", 31));
    Paste();
    EXPECT_EQ(Original(), (Lines_t{"Subject: a\r\n", "\r\n", "body\r\n"}));
    EXPECT_EQ(Converted(), (Lines_t{"Subject: a\r\n", "\r\n", "body\r\n"}));
}
