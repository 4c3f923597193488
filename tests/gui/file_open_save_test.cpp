// Files in and out through the real widgets: Open, the recent-file list and their refusals read a
// file as a paste reads the clipboard; a document made by Open is not overwritten unasked; Save As
// writes Shift_JIS or UTF-8 with CR LF or LF, and refuses text the chosen form cannot hold.
#include "ProfileKeys.h"
#include "Resource.h"
#include "VuxTestApp.h"
#include "clipboard_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <fcntl.h>
#include <unistd.h>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

const char kOverwrite[] = "元のファイルを上書きしますか？";

// A Quoted-printable mail body with JIS inside and LF line ends, as a Linux mail file holds it:
// "こんにちは" in JIS, cut by a soft line break.
const char kMailLf[] = "Subject: test\n\n=1B$B$3$s$K=\n$A$O=1B(B\nend\n";

QString Scratch(const QString& name) {
    QDir().mkpath(ScratchDir());
    return QDir(ScratchDir()).filePath(name);
}

QString WriteScratch(const QString& name, const std::string& bytes) {
    const QString path = Scratch(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qsizetype(bytes.size()));
    return path;
}

// Answers the file dialog that shows while it lives with this path (typed into the name field, as
// a user would) and, when given, this file type; a message box is answered with `answer`.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString path, QString type = {},
                              QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_watcher([=, this](QWidget* pModal) {
              if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
                  m_types = pDialog->nameFilters();
                  m_shownType = pDialog->selectedNameFilter();
                  if (path.isEmpty()) {
                      pDialog->reject();
                      return;
                  }
                  if (!type.isEmpty()) pDialog->selectNameFilter(type);
                  pDialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
                  // Queued: the overwrite question it may ask needs this watcher again.
                  QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
                  return;
              }
              PressMessageBoxButton(pModal, answer);
          }) {}
    const QStringList& Texts() const { return m_watcher.Texts(); }
    QStringList m_types;
    QString m_shownType;

private:
    ModalWatcher m_watcher;
};

} // namespace

class FileOpenTest : public DocumentFixture {
protected:
    // Opens a file through File > Open; returns the dialogs and message boxes seen.
    QStringList OpenFromMenu(const QString& path) {
        EXPECT_TRUE(IsEnabled(ID_FILE_OPEN)) << "Open stays available with a window open";
        FileDialogAnswer answer(path);
        EXPECT_TRUE(Send(ID_FILE_OPEN));
        ProcessEvents(20);
        return answer.Texts();
    }
};

// The file's bytes become the original list and are decoded exactly as a paste of the same text:
// LF lines made CR LF first (the first line ends in a bare LF), the soft break joined, the JIS
// converted. The untouched window takes the file; the next Open makes a window of its own.
TEST_F(FileOpenTest, OpenDecodesTheFileAsAPasteOfItsText) {
    PutShiftJis(std::string("Subject: test\r\n\r\n=1B$B$3$s$K=\r\n$A$O=1B(B\r\nend\r\n"));
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    const Lines_t pastedOriginal = Lines(m_pDoc->m_list[0]);
    const Lines_t pastedConverted = Lines(m_pDoc->m_list[1]);
    ASSERT_EQ(pastedConverted[2], Sjis("こんにちは\r\n"));
    m_pDoc->SetModifiedFlag(FALSE);
    ClearClipboard();

    CVuxDoc* pUntouched = NewDocument();
    const QString path = WriteScratch("mail.eml", kMailLf);
    OpenFromMenu(path);
    ASSERT_EQ(ActiveDocument(), pUntouched) << "the empty, unmodified window takes the file";
    EXPECT_STREQ(pUntouched->GetTitle().GetString(), "mail.eml");
    EXPECT_EQ(Lines(pUntouched->m_list[0]), pastedOriginal);
    EXPECT_EQ(Lines(pUntouched->m_list[1]), pastedConverted);
    EXPECT_EQ(pUntouched->m_encoding[1], TextEncoding::Cp932);
    EXPECT_FALSE(pUntouched->IsModified());

    // A window holding text is never replaced: the same file opens in a new one.
    OpenFromMenu(path);
    CVuxDoc* pSecond = ActiveDocument();
    ASSERT_NE(pSecond, pUntouched);
    EXPECT_EQ(Lines(pSecond->m_list[1]), pastedConverted);
    EXPECT_EQ(Lines(pUntouched->m_list[1]), pastedConverted);
}

// The recent-file list opens a file the same way, and UTF texts come in as UTF-8 lists: a UTF-8
// file keeps its bytes, a UTF-16 file is decoded.
TEST_F(FileOpenTest, RecentFileAndUnicodeFiles) {
    const std::string utf8 = "\xf0\x9f\x98\x80 caf\xc3\xa9\r\n";
    const QString utf8Path = WriteScratch("utf8.txt", utf8);
    const std::string utf16 = std::string("\xff\xfe", 2) + std::string("=\x00"
                                                                       "4\x00"
                                                                       "2\x00\r\x00\n\x00",
                                                                       10);
    const QString utf16Path = WriteScratch("utf16.txt", utf16);
    OpenFromMenu(utf16Path);
    OpenFromMenu(utf8Path);
    ASSERT_GE(AfxGetWinApp()->GetRecentFileList().size(), 2u);
    EXPECT_EQ(AfxGetWinApp()->GetRecentFileList()[1], utf16Path.toUtf8().constData());

    CloseAllDocuments();
    ASSERT_TRUE(Send(ID_FILE_MRU_FILE2)); // the UTF-16 file, opened first
    CVuxDoc* pDoc = ActiveDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_STREQ(pDoc->GetTitle().GetString(), "utf16.txt");
    EXPECT_EQ(Lines(pDoc->m_list[0]), Lines_t{"=42\r\n"});
    EXPECT_EQ(Lines(pDoc->m_list[1]), Lines_t{"B\r\n"}) << "decoded as Quoted-printable";
    EXPECT_EQ(pDoc->m_encoding[0], TextEncoding::Utf8);
    EXPECT_EQ(pDoc->m_encoding[1], TextEncoding::Utf8);

    ASSERT_TRUE(Send(ID_FILE_MRU_FILE2)); // now the UTF-8 file
    pDoc = ActiveDocument();
    EXPECT_EQ(Lines(pDoc->m_list[0]), Lines_t{utf8});
    EXPECT_EQ(pDoc->m_encoding[0], TextEncoding::Utf8);
}

// What cannot be opened is said, and changes nothing: no window is added and the active
// document keeps its lines and its state.
TEST_F(FileOpenTest, RefusedFilesChangeNothing) {
    SetLines(m_pDoc, 0, {"kept\r\n"});
    const QString big = Scratch("big.bin");
    {
        const int fd = ::open(big.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, CVuxDoc::kMaxFileBytes + 1), 0); // sparse: nothing is written
        ::close(fd);
    }
    const struct {
        QString path;
        const char* pszSaid;
        bool bFromMenu; // else the path as the recent-file list hands it over
    } cases[] = {
        {WriteScratch("program.bin", std::string("\x7f"
                                                 "ELF\x02\x01\x01\x00\x00",
                                                 9)),
         "テキストのファイルではない", true},
        {WriteScratch("late-zero.txt", std::string(9000, 'a') + '\0' + "b"), "テキストのファイルではない",
         true},
        {big, "大きすぎて", true},
        {Scratch("missing.txt"), "missing.txt", false},
        {ScratchDir(), "フォルダ", false},
    };
    for (const auto& c : cases) {
        CVuxDoc* pUntouched = NewDocument(); // even an empty window stays as it was
        const size_t nWindows = ViewsOf(pUntouched).size();
        QStringList seen;
        if (c.bFromMenu) {
            seen = OpenFromMenu(c.path);
            ASSERT_EQ(seen.size(), 2) << c.path.toStdString(); // the dialog, then the message
            seen.removeFirst();
        } else {
            ModalWatcher watcher;
            EXPECT_EQ(AfxGetWinApp()->OpenDocumentFile(c.path.toUtf8().constData()), nullptr);
            seen = watcher.Texts();
            ASSERT_EQ(seen.size(), 1) << c.path.toStdString();
        }
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.pszSaid))) << seen[0].toStdString();
        EXPECT_EQ(ActiveDocument(), pUntouched);
        EXPECT_EQ(ViewsOf(pUntouched).size(), nWindows);
        EXPECT_EQ(pUntouched->m_list[0].GetCount(), 0);
        EXPECT_TRUE(pUntouched->GetPathName().IsEmpty());
    }
    EXPECT_EQ(Lines(m_pDoc->m_list[0]), Lines_t{"kept\r\n"});
}

// Save on a document made by Open asks before it overwrites the file: No goes to Save As (here
// cancelled: the file stays), Yes writes it. Once saved, Save writes without asking.
TEST_F(FileOpenTest, SaveAsksBeforeOverwritingTheOpenedFile) {
    const QString path = WriteScratch("mail.eml", kMailLf);
    OpenFromMenu(path);
    CVuxDoc* pDoc = ActiveDocument();
    ActiveView()->m_nDisplay = 1;
    pDoc->SetModifiedFlag(TRUE);
    {
        FileDialogAnswer answer(QString(), QString(), QMessageBox::No); // No, then cancel Save As
        ASSERT_TRUE(Send(ID_FILE_SAVE));
        ASSERT_EQ(answer.Texts().size(), 2);
        EXPECT_EQ(answer.Texts()[0], QString::fromUtf8(kOverwrite));
    }
    EXPECT_EQ(ReadFile(path), kMailLf);
    EXPECT_TRUE(pDoc->IsModified());
    {
        FileDialogAnswer answer(QString(), QString(), QMessageBox::Yes);
        ASSERT_TRUE(Send(ID_FILE_SAVE));
        EXPECT_EQ(answer.Texts(), QStringList{QString::fromUtf8(kOverwrite)});
    }
    // In the opened file's own form: Shift_JIS with LF line ends.
    EXPECT_EQ(ReadFile(path), Sjis("Subject: test\n\nこんにちは\nend\n"));
    EXPECT_FALSE(pDoc->IsModified());
    {
        FileDialogAnswer answer{QString()};
        ASSERT_TRUE(Send(ID_FILE_SAVE));
        EXPECT_TRUE(answer.Texts().isEmpty());
    }
}

class SaveFormatTest : public DocumentFixture {};

// Every list encoding into every form chosen in the save dialog, against the bytes written; a text
// the form cannot hold is refused with a message naming the character and its line, and the old
// file stays. The choice is remembered in the profile and offered first next time.
TEST_F(SaveFormatTest, SaveAsInEachForm) {
    const QString sjisCrLf = "Shift_JIS、改行 CR+LF (*)", sjisLf = "Shift_JIS、改行 LF (*)";
    const QString utf8CrLf = "UTF-8、改行 CR+LF (*)", utf8Lf = "UTF-8、改行 LF (*)";
    const std::string cp932 = Sjis("あ\r\nb\r\n"), cp932Bad = "ok\r\n\x82\xa0\xff\r\n";
    const std::string fits = "\xe3\x81\x82\r\nb\r\n", beyond = "a\r\n\xe2\x82\xac\r\n";
    const struct {
        const char* pszWhy;
        std::string list;
        TextEncoding encoding;
        QString type;
        std::string written; // empty: refused
        const char* pszSaid;
    } cases[] = {
        {"Shift_JIS as stored", cp932, TextEncoding::Cp932, sjisCrLf, cp932, nullptr},
        {"Shift_JIS with LF", cp932, TextEncoding::Cp932, sjisLf, Sjis("あ\nb\n"), nullptr},
        {"Shift_JIS list as UTF-8", cp932, TextEncoding::Cp932, utf8CrLf, fits, nullptr},
        {"Shift_JIS list as UTF-8 with LF", cp932, TextEncoding::Cp932, utf8Lf, "\xe3\x81\x82\nb\n", nullptr},
        {"a byte that is no character is not written as U+FFFD", cp932Bad, TextEncoding::Cp932, utf8Lf, "",
         "2 行目のバイト 0xFF"},
        {"UTF-8 list as it is", beyond, TextEncoding::Utf8, utf8CrLf, beyond, nullptr},
        {"UTF-8 list with LF", beyond, TextEncoding::Utf8, utf8Lf, "a\n\xe2\x82\xac\n", nullptr},
        {"UTF-8 that fits, as Shift_JIS", fits, TextEncoding::Utf8, sjisCrLf, cp932, nullptr},
        {"UTF-8 beyond code page 932 is not written as \"?\"", beyond, TextEncoding::Utf8, sjisLf, "",
         "2 行目の「€」(U+20AC)"},
    };
    for (const auto& c : cases) {
        CVuxDoc* pDoc = NewDocument();
        std::vector<std::string_view> lines;
        for (size_t at = 0; at < c.list.size();) {
            const size_t end = c.list.find('\n', at);
            lines.push_back(std::string_view(c.list).substr(at, end + 1 - at));
            at = end + 1;
        }
        for (std::string_view line : lines)
            pDoc->m_list[0].AddTail(CString(line.data(), int(line.size())));
        pDoc->m_encoding[0] = c.encoding;
        pDoc->UpdateAllViews(nullptr);
        const QString path = WriteScratch("saved.txt", "old");

        FileDialogAnswer answer(path, c.type, QMessageBox::Yes); // Yes to the dialog's overwrite question
        ASSERT_TRUE(Send(ID_FILE_SAVE_AS)) << c.pszWhy;
        ProcessEvents(20);
        ASSERT_EQ(answer.m_types, (QStringList{sjisCrLf, sjisLf, utf8CrLf, utf8Lf})) << c.pszWhy;
        if (c.pszSaid) {
            EXPECT_EQ(ReadFile(path), "old") << c.pszWhy;
            ASSERT_FALSE(answer.Texts().isEmpty());
            EXPECT_TRUE(answer.Texts().back().contains(QString::fromUtf8(c.pszSaid)))
                << c.pszWhy << ": " << answer.Texts().back().toStdString();
            continue;
        }
        EXPECT_EQ(ReadFile(path), c.written) << c.pszWhy;
        // Remembered for the next document, and kept by this one's Save.
        CVuxDoc* pNext = NewDocument();
        SetLines(pNext, 0, {"x\r\n"});
        FileDialogAnswer next{QString()};
        ASSERT_TRUE(Send(ID_FILE_SAVE_AS));
        EXPECT_EQ(next.m_shownType, c.type) << c.pszWhy;
    }
}

// The profile's keys: a missing or unknown value means Shift_JIS with CR LF; a UTF-8 list is offered
// UTF-8 first.
TEST_F(SaveFormatTest, FormFromTheProfile) {
    const struct {
        const char* pszProfile;
        TextEncoding list;
        int nType; // 0 sjis crlf, 1 sjis lf, 2 utf-8 crlf, 3 utf-8 lf
    } cases[] = {
        {"", TextEncoding::Cp932, 0},
        {"[Vux]\nSaveEncoding=utf-8\nSaveLineEnd=lf\n", TextEncoding::Cp932, 3},
        {"[Vux]\nSaveEncoding=EBCDIC\nSaveLineEnd=lf\n", TextEncoding::Cp932, 1},
        {"[Vux]\nSaveEncoding=sjis\nSaveLineEnd=cr\n", TextEncoding::Cp932, 0},
        {"", TextEncoding::Utf8, 2},
    };
    for (const auto& c : cases) {
        WriteProfile(c.pszProfile);
        m_pDoc->m_encoding[0] = c.list;
        EXPECT_EQ(m_pDoc->GetSaveType(), c.nType) << c.pszProfile;
    }
}
