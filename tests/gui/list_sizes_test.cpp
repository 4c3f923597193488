// The document keeps the size of each list (its lines' lengths summed) as the commands change the
// lists, so that nothing walks a list of a million lines for it: after every command that changes
// a list, the size kept is what a walk of the list adds up.
#include "Resource.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <string>

using namespace VuxTest;

// Clears the clipboard after the document fixture's own teardown, so text put there by the paste
// steps does not stay on the clipboard for later tests.
class ListSizesTest : public DocumentFixture {
protected:
    void TearDown() override {
        DocumentFixture::TearDown();
        ClearClipboard();
    }
};

TEST_F(ListSizesTest, KeptThroughEveryListChangingCommand) {
    // Message boxes (replace the lists?) are answered OK; the candidates dialog applies its first.
    const auto answer = [](QWidget* pModal) {
        // The candidates dialog is recognised by the list widget it contains, and Return applies
        // its current entry. Every other modal is treated as a message box and answered OK.
        if (auto* pList = pModal->findChild<QListWidget*>())
            QTest::keyClick(pList, Qt::Key_Return);
        else
            PressMessageBoxButton(pModal, QMessageBox::Ok);
    };
    // The profile is written before the text goes on the clipboard, so the paste reads the options
    // of this step. The watcher lives until Send returns, so a question asked during the paste is
    // answered. The result is whether Send handled the command.
    const auto paste = [&](const char* pszProfile, const std::string& text) {
        WriteProfile(pszProfile);
        PutShiftJis(text);
        ModalWatcher watcher(answer);
        return Send(ID_EDIT_PASTE);
    };
    // Runs a menu command with the same answers as a paste, so a command that asks before it
    // replaces the lists does not block the test.
    const auto send = [&](UINT nID) {
        ModalWatcher watcher(answer);
        return Send(nID);
    };
    const std::string mail = "Subject: =?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=\r\n"
                             "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
                             "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                             "=1B$B$3$s$K$A$O=1B(B =\r\n"
                             "%E3%81%82 $B$3$s(B \x8E\xB1\xA4\xA2 =E3=81=82\r\n"
                             "> end";
    QDir().mkpath(ScratchDir());
    const QString file = QDir(ScratchDir()).filePath("lists.txt");
    // Each step has a name for SCOPED_TRACE and a runner that returns false when it could not run,
    // which stops the test at the ASSERT_TRUE below.
    const struct {
        const char* pszWhy;
        std::function<bool()> run;
    } steps[] = {
        {"today's paste, JIS left", [&] { return paste("[Option]\nnPasteDecode=0\nbPaste=0\n", mail); }},
        {"ESC bytes put back", [&] { return send(ID_DATA_RESTORE_ESC); }},
        {"JIS to Shift_JIS", [&] { return send(ID_DATA_JIS2SJIS); }},
        {"EUC to Shift_JIS", [&] { return send(ID_DATA_EUC2SJIS); }},
        {"re-decoded as Quoted-printable", [&] { return send(ID_DATA_REDECODE_QP); }},
        {"re-decoded as URL encoding", [&] { return send(ID_DATA_REDECODE_URL); }},
        {"whole mail", [&] { return send(ID_DATA_DECODE_MAIL); }},
        {"a candidate applied", [&] { return send(ID_DATA_DECODE_CANDIDATES); }},
        {"whole-mail paste", [&] { return paste("[Option]\nnPasteDecode=1\n", mail); }},
        {"automatic paste", [&] { return paste("[Option]\nnPasteDecode=2\n", "44GT44KT44Gr44Gh44Gv\r\n"); }},
        {"dropped text",
         [&] {
             // The drop goes straight to the view's handler instead of through a command. Its
             // outcome is judged only by the checks below, so this step always reports true.
             ModalWatcher watcher(answer);
             ActiveView()->OnDropText("=41=42\r\nc", TextEncoding::Cp932);
             return true;
         }},
        {"cut", [&] { return send(ID_EDIT_CUT); }},
        {"opened file",
         [&] {
             // The file is written anew on every run, so the open reads exactly the same mail text
             // as the pastes. If it cannot be opened for writing, the step reports false.
             QFile out(file);
             if (!out.open(QIODevice::WriteOnly)) return false;
             out.write(mail.data(), static_cast<qint64>(mail.size()));
             out.close();
             ModalWatcher watcher(answer);
             return AfxGetWinApp()->OpenDocumentFile(file.toUtf8().constData()) != nullptr;
         }},
    };
    // All steps run in order on this one document. Each step starts from the lists the step before
    // it left behind.
    NewDocument();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszWhy);
        // The lists are copied before the step runs. A step that left both lists as they were
        // fails here instead of passing the size check trivially.
        const CVuxDoc* pBefore = ActiveDocument();
        const std::vector<std::string> before[] = {Lines(pBefore->m_list[0]), Lines(pBefore->m_list[1])};
        ASSERT_TRUE(step.run());
        const CVuxDoc* pDoc = ActiveDocument();
        ASSERT_EQ(pDoc, pBefore) << "the lists changed in the same document";
        EXPECT_TRUE(Lines(pDoc->m_list[0]) != before[0] || Lines(pDoc->m_list[1]) != before[1])
            << "the command changed a list";
        // The kept size must equal the walked total for both lists after every step. By the
        // opening rule, a list holding "ab\r\n" and "c" must report 4 + 1 = 5.
        for (int nList : {kOriginalList, kConvertedList})
            EXPECT_EQ(pDoc->GetListBytes(nList), static_cast<size_t>(pDoc->m_list[nList].GetTotalLength()))
                << "list " << nList;
    }
}
