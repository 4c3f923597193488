// Copy and cut through the platform's real clipboard and the command routing: the shown list's
// bytes go out unchanged (and readable as Unicode), cut empties the document, and every failure
// leaves both the document and the clipboard as they were.
#include "Clipboard.h"
#include "Resource.h"
#include "Shell.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <thread>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

const char kCannotOpen[] = "クリップボードが開けません(;_;)";
const char kNoMemory[] = "作業用領域が確保できません(;_;)";

} // namespace

class CopyTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (HasFatalFailure()) return;
        SetLines(m_pDoc, 0, {"a\r\n", "b\r\n", "c"});
        SetLines(m_pDoc, 1, {"\x1b$B$\"\x1b(B\r\n", "\x82\xa0\r\n"});
        m_pDoc->SetModifiedFlag(FALSE);
        PutUnicode(QStringLiteral("before"));
    }
    void TearDown() override {
        DocumentFixture::TearDown();
        ClearClipboard();
    }

    // Runs a command; message boxes are confirmed and their texts kept in m_messages.
    bool Run(UINT nID) {
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Ok); });
        const bool bRan = Send(nID);
        m_messages = watcher.Texts();
        return bRan;
    }

    void ExpectClipboardUntouched() {
        EXPECT_EQ(UnicodeOnClipboard(), QStringLiteral("before"));
        EXPECT_EQ(ShiftJisOnClipboard(), "");
        EXPECT_FALSE(IsClipboardOpen());
    }
    void ExpectDocumentUntouched() {
        EXPECT_EQ(Lines(m_pDoc->m_list[0]), (Lines_t{"a\r\n", "b\r\n", "c"}));
        EXPECT_EQ(m_pDoc->m_list[1].GetCount(), 2);
        EXPECT_FALSE(m_pDoc->IsModified());
    }

    QStringList m_messages;
};

// The lines one after another, nothing added or removed: exact bytes through the Shift_JIS target,
// Unicode text with LF line ends for other programs, and the same lines again when pasted back.
TEST_F(CopyTest, CopiesTheShownListByteForByte) {
    struct Case {
        int nDisplay;
        std::string bytes;
        QString unicode;
    };
    const Case cases[] = {
        {0, "a\r\nb\r\nc", QStringLiteral("a\nb\nc")},
        {1, "\x1b$B$\"\x1b(B\r\n\x82\xa0\r\n", QString::fromUtf8("\x1b$B$\"\x1b(B\nあ\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDisplay);
        m_pView->m_nDisplay = c.nDisplay;
        ASSERT_TRUE(IsEnabled(ID_EDIT_COPY));
        ASSERT_TRUE(Run(ID_EDIT_COPY));
        EXPECT_TRUE(m_messages.isEmpty());
        EXPECT_EQ(ShiftJisOnClipboard(), c.bytes);
        EXPECT_EQ(UnicodeOnClipboard(), c.unicode);
        ExpectDocumentUntouched();
        EXPECT_EQ(m_pView->m_nDisplay, c.nDisplay);
    }

    // Round trip: the converted lines pasted into a new document come back as its original lines.
    CVuxDoc* pOther = NewDocument();
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(Lines(pOther->m_list[0]), Lines(m_pDoc->m_list[1]));
}

TEST_F(CopyTest, TwoViewsEachCopyTheirOwnList) {
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, m_pView);
    pSecond->m_nDisplay = 1;
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_EQ(ShiftJisOnClipboard(), "\x1b$B$\"\x1b(B\r\n\x82\xa0\r\n");
    Activate(m_pView);
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_EQ(ShiftJisOnClipboard(), "a\r\nb\r\nc");
}

// Cut copies the shown list, then empties both lists; the emptied document counts as unchanged.
TEST_F(CopyTest, CutEmptiesBothListsAndClearsModified) {
    CVuxView* pSecond = NewWindow();
    pSecond->m_nDisplay = 1;
    m_pDoc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(IsEnabled(ID_EDIT_CUT));
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(ShiftJisOnClipboard(), "\x1b$B$\"\x1b(B\r\n\x82\xa0\r\n");
    EXPECT_EQ(m_pDoc->m_list[0].GetCount(), 0);
    EXPECT_EQ(m_pDoc->m_list[1].GetCount(), 0);
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(pSecond->m_nDisplay, 1);
    for (CVuxView* pView : ViewsOf(m_pDoc)) {
        EXPECT_EQ(pView->m_nTotalHeight, 0) << "every view lost its extent";
        EXPECT_EQ(pView->m_nLineCount, 0);
    }
    for (UINT nID : {ID_EDIT_COPY, ID_EDIT_CUT, ID_FILE_SAVE, ID_FILE_SAVE_AS})
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    EXPECT_TRUE(IsEnabled(ID_EDIT_PASTE));
}

// Another window holds the clipboard open: both commands say so, nothing changes.
TEST_F(CopyTest, ClipboardHeldByAnotherWindow) {
    CWnd other;
    ASSERT_TRUE(OpenClipboard(&other));
    for (UINT nID : {ID_EDIT_COPY, ID_EDIT_CUT}) {
        SCOPED_TRACE(nID);
        ASSERT_TRUE(Run(nID));
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(kCannotOpen)});
        ExpectDocumentUntouched();
    }
    CloseClipboard();
    ExpectClipboardUntouched();
}

// A text larger than the clipboard takes is refused like memory that cannot be had; the text is
// built before the clipboard is touched, so what was there stays.
TEST_F(CopyTest, TooLargeIsRefusedWithTheMemoryMessage) {
    const int64_t nOld = SetClipboardTextLimit(6); // the original list is 7 bytes
    for (UINT nID : {ID_EDIT_COPY, ID_EDIT_CUT}) {
        SCOPED_TRACE(nID);
        ASSERT_TRUE(Run(nID));
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(kNoMemory)});
        ExpectDocumentUntouched();
        ExpectClipboardUntouched();
    }
    SetClipboardTextLimit(7);
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(ShiftJisOnClipboard(), "a\r\nb\r\nc");
    SetClipboardTextLimit(nOld);
}

// The copy lets events through while it walks the list; meanwhile the commands that would change
// that list are greyed and refused.
TEST_F(CopyTest, ListChangingCommandsWaitForTheWalk) {
    bool bRan = false;
    bool bWalked = false;
    bool bCutEnabled = true;
    bool bPasteRan = true;
    AfxInstallMessagePump(1);
    QTimer::singleShot(0, [&] {
        bRan = true;
        bWalked = m_pDoc->IsBeingWalked();
        bCutEnabled = IsEnabled(ID_EDIT_CUT);
        bPasteRan = Send(ID_EDIT_PASTE);
    });
    // The pump lets events through once its interval has passed since its last pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    AfxInstallMessagePump(40);

    ASSERT_TRUE(bRan) << "the copy let the timer through";
    EXPECT_TRUE(bWalked);
    EXPECT_FALSE(bCutEnabled);
    EXPECT_FALSE(bPasteRan);
    EXPECT_TRUE(m_messages.isEmpty());
    ExpectDocumentUntouched();
    EXPECT_FALSE(m_pDoc->IsBeingWalked());
    EXPECT_TRUE(IsEnabled(ID_EDIT_CUT));
}
