// Commands that replace lists, made to fail part-way: the lists' memory runs out at a chosen
// allocation, or worker threads cannot start. A failure leaves both lists byte for byte, the
// view's choice of list and the modified flag exactly as they were, and a message says so; threads
// that cannot start change nothing of the result.
#include "BlockPipeline.h"
#include "ExPlex.h"
#include "VuxCommands.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace VuxTest;

namespace {

const char kReplace[] = "現在のデータが消えますがいいですね？";
const char kCandidates[] = "デコード候補"; // the explorer's title: its first candidate is taken
const char kNoRoomKept[] = "作業用領域が確保できません(;_;)\nデータは元のままです";

// While it lives, the nth allocation of the lists' blocks from now (counted over every thread)
// fails as memory that has run out; the others are made as usual.
class CFailingAllocation {
public:
    explicit CFailingAllocation(int nth) {
        s_nLeft = nth;
        m_pfnOld = CExPlex::SetAllocator(
            [](size_t nBytes) -> void* { return s_nLeft.fetch_sub(1) == 1 ? nullptr : std::malloc(nBytes); });
    }
    ~CFailingAllocation() { CExPlex::SetAllocator(m_pfnOld); }
    CFailingAllocation(const CFailingAllocation&) = delete;
    CFailingAllocation& operator=(const CFailingAllocation&) = delete;

    // The chosen allocation came.
    static bool Failed() { return s_nLeft.load() <= 0; }

private:
    static inline std::atomic<int> s_nLeft{0};
    CExPlex::Allocator m_pfnOld;
};

// While it lives, only nStarting worker threads can start; after them the system has none.
class CFewThreads {
public:
    explicit CFewThreads(unsigned nStarting) {
        s_nLeft = nStarting;
        m_pfnOld = CBlockPipeline::SetThreadStarter([](std::function<void()> run) {
            if (s_nLeft.fetch_sub(1) <= 0)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(run));
        });
    }
    ~CFewThreads() { CBlockPipeline::SetThreadStarter(m_pfnOld); }
    CFewThreads(const CFewThreads&) = delete;
    CFewThreads& operator=(const CFewThreads&) = delete;

private:
    static inline std::atomic<int> s_nLeft{0};
    CBlockPipeline::ThreadStarter m_pfnOld;
};

// A mail of many Quoted-printable lines with JIS inside and soft line breaks, about 1 MB: several
// blocks for the paste's threads, many lines for the conversions.
std::string Mail() {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + " =1B$B$\"=1B(B a=3Db" + std::string(size_t(i % 23), 'x') +
                (i % 5 == 0 ? "=\r\n" : "\r\n");
    return text;
}

std::vector<std::string_view> SplitLines(const std::string& text) {
    std::vector<std::string_view> lines;
    for (size_t nPos = 0; nPos < text.size();) {
        const size_t nEnd = std::min(text.find('\n', nPos), text.size() - 1) + 1;
        lines.emplace_back(text.data() + nPos, nEnd - nPos);
        nPos = nEnd;
    }
    return lines;
}

// Runs a command, answering OK in every message box and taking the first choice of any other
// dialog (its default button); the boxes' texts and the dialogs' titles, in order.
QStringList SendAccepting(UINT nID) {
    ModalWatcher watcher([](QWidget* pModal) {
        if (auto* pDialog = qobject_cast<QDialog*>(pModal); pDialog && !qobject_cast<QMessageBox*>(pModal))
            pDialog->accept();
        else
            PressMessageBoxButton(pModal, QMessageBox::Ok);
    });
    EXPECT_TRUE(Send(nID));
    return watcher.Texts();
}

} // namespace

class CommandFailureTest : public DocumentFixture {
public:
    // The document every case starts from: its own lines in both lists, the converted list shown,
    // not modified.
    void Restore() {
        SetLines(m_pDoc, 0, {"Subject: =1B$B4A;z=1B(B=\r\n", "kept\r\n"});
        SetLines(m_pDoc, 1, {"Subject: \x1b$B4A;z\x1b(Bkept\r\n"});
        m_pDoc->m_encoding[0] = TextEncoding::Utf8;
        m_pDoc->m_encoding[1] = TextEncoding::Cp932;
        m_pDoc->m_steps[0] = {IDS_STEP_PASTE};
        m_pDoc->m_steps[1] = {IDS_STEP_QP, IDS_STEP_EUC2SJIS};
        m_pView->m_nDisplay = 1;
        m_pDoc->SetModifiedFlag(FALSE);
    }
    // The same with the mail in the lists (original as pasted, converted undecoded), for the
    // conversions to work on.
    void RestoreWithMail() {
        Restore();
        const std::vector<std::string_view> lines = SplitLines(m_mail);
        CExStringBatch original, converted;
        for (std::string_view line : lines) {
            original.Add(line);
            converted.Add(line);
        }
        m_pDoc->m_list[0].RemoveAll();
        m_pDoc->m_list[0].AddTail(original);
        m_pDoc->m_list[1].RemoveAll();
        m_pDoc->m_list[1].AddTail(converted);
        m_pDoc->UpdateAllViews(nullptr);
    }

protected:
    std::string m_mail = Mail();
};

// For each allocation of the lists' blocks in turn, the command fails right there: the document
// stays exactly as it was and the message says so. Past the last allocation the command completes,
// with what it gives undisturbed.
TEST_F(CommandFailureTest, MemoryThatRunsOutAtAnyPointLeavesTheDocument) {
    const struct {
        const char* pszName;
        UINT nID;
        void (CommandFailureTest::*restore)();
        const char* pszQuestion; // asked before the command changes anything
        const char* pszProfile;
    } cases[] = {
        {"paste", ID_EDIT_PASTE, &CommandFailureTest::Restore, kReplace, "[Option]\nnData=0\n"},
        {"paste decoding the whole mail", ID_EDIT_PASTE, &CommandFailureTest::Restore, kReplace,
         "[Option]\nnPasteDecode=1\n"},
        {"re-decode as Quoted-printable", ID_DATA_REDECODE_QP, &CommandFailureTest::RestoreWithMail, nullptr,
         "[Option]\nbReConv=1\n"},
        {"JIS to Shift_JIS", ID_DATA_JIS2SJIS, &CommandFailureTest::RestoreWithMail, nullptr, ""},
        {"decode the whole mail", ID_DATA_DECODE_MAIL, &CommandFailureTest::RestoreWithMail, nullptr, ""},
        {"apply a decoding candidate", ID_DATA_DECODE_CANDIDATES, &CommandFailureTest::RestoreWithMail,
         kCandidates, ""},
    };
    PutShiftJis(m_mail);
    for (const auto& c : cases) {
        WriteProfile(c.pszProfile);
        // What the command gives when nothing disturbs it.
        (this->*c.restore)();
        SendAccepting(c.nID);
        const DocumentState done = StateOf(m_pDoc, m_pView);

        int nth = 1;
        for (;; ++nth) {
            (this->*c.restore)();
            const DocumentState before = StateOf(m_pDoc, m_pView);
            QStringList texts;
            bool bFailed;
            {
                CFailingAllocation failing(nth);
                texts = SendAccepting(c.nID);
                bFailed = CFailingAllocation::Failed();
            }
            if (c.pszQuestion) {
                ASSERT_FALSE(texts.isEmpty()) << c.pszName;
                EXPECT_EQ(texts.takeFirst().toStdString(), c.pszQuestion) << c.pszName;
            }
            if (!bFailed) {
                EXPECT_TRUE(texts.isEmpty()) << c.pszName << ": " << texts.join(" | ").toStdString();
                EXPECT_TRUE(StateOf(m_pDoc, m_pView) == done) << c.pszName;
                break;
            }
            EXPECT_EQ(texts.join(" | ").toStdString(), kNoRoomKept) << c.pszName << ", allocation " << nth;
            EXPECT_TRUE(StateOf(m_pDoc, m_pView) == before) << c.pszName << ", allocation " << nth;
            ASSERT_LT(nth, 2000) << c.pszName;
        }
        EXPECT_GT(nth, 1) << c.pszName << " allocated nothing through the lists. blocks";
    }
}

// Worker threads that cannot start (none, or one of them) are no failure: the paste gives the same
// lists as with every thread.
TEST_F(CommandFailureTest, ThreadsThatCannotStartChangeNothingOfThePaste) {
    PutShiftJis(m_mail);
    Restore();
    SendPressingOk(ID_EDIT_PASTE);
    const DocumentState done = StateOf(m_pDoc, m_pView);
    for (const unsigned nStarting : {0u, 1u}) {
        Restore();
        CFewThreads few(nStarting);
        const QStringList texts = SendPressingOk(ID_EDIT_PASTE);
        EXPECT_EQ(texts.join(" | ").toStdString(), kReplace) << nStarting;
        EXPECT_TRUE(StateOf(m_pDoc, m_pView) == done) << nStarting;
    }
}
