// Paste from a real clipboard owner on an X server (run under Xvfb with the xcb platform): an owner
// that offers text and then fails (ends before it answers, ends after the first chunk of an
// incremental transfer, refuses the conversion) leaves the document exactly as it was and the
// paste says "クリップボードが開けません(;_;)"; an owner that serves its text is pasted. The
// owner, clipboard_owner, says through a pipe when it owns the clipboard: nothing here waits on
// time.
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

using namespace VuxTest;

namespace {

const char kReplace[] = "現在のデータが消えますがいいですね？";
const char kCannotOpen[] = "クリップボードが開けません(;_;)";

class ClipboardOwnerTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test needs an X server";
    }
    void TearDown() override {
        EndOwner();
        DocumentFixture::TearDown();
    }

    // Starts clipboard_owner MODE and returns once it owns the clipboard.
    void StartOwner(const char* pszMode) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char* argv[] = {const_cast<char*>(CLIPBOARD_OWNER), const_cast<char*>(pszMode), nullptr};
        ASSERT_EQ(posix_spawn(&m_owner, CLIPBOARD_OWNER, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string line;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        ASSERT_EQ(line, "ready") << "clipboard_owner " << pszMode << " did not take the clipboard";
    }
    // Ends the owner (if it has not ended itself) and waits for it.
    void EndOwner() {
        if (m_owner <= 0) return;
        ::kill(m_owner, SIGTERM);
        while (::waitpid(m_owner, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_owner = -1;
    }

    pid_t m_owner = -1;
};

TEST_F(ClipboardOwnerTest, OwnerThatFailsLeavesTheDocumentAsItWas) {
    for (const char* pszMode : {"exit", "incr", "refuse"}) {
        SetLines(m_pDoc, 0, {"Subject=\r\n", ": kept\r\n"});
        SetLines(m_pDoc, 1, {"Subject: kept\r\n"});
        m_pView->m_nDisplay = 1;
        m_pDoc->SetModifiedFlag(FALSE);
        const DocumentState before = StateOf(m_pDoc, m_pView);

        StartOwner(pszMode);
        const QStringList texts = SendPressingOk(ID_EDIT_PASTE);
        EndOwner();
        EXPECT_EQ(texts.join(" | ").toStdString(), std::string(kReplace) + " | " + kCannotOpen) << pszMode;
        EXPECT_TRUE(StateOf(m_pDoc, m_pView) == before) << pszMode;
    }
}

// The same owner serving its text: the paste takes all of it (so the cases above failed for the
// owner's failure, not for this test's set-up).
TEST_F(ClipboardOwnerTest, OwnerThatServesIsPasted) {
    StartOwner("serve");
    EXPECT_EQ(SendPressingOk(ID_EDIT_PASTE).join(" | ").toStdString(), "");
    ASSERT_EQ(m_pDoc->m_list[0].GetCount(), 1);
    std::string expected;
    for (int i = 0; i < 3 * 4096; ++i)
        expected += char('a' + i % 26);
    EXPECT_EQ(Lines(m_pDoc->m_list[0]).front(), expected);
    EXPECT_TRUE(m_pDoc->IsModified());
}

} // namespace
