// The document: numbering of new documents, what Save writes, when closing asks.
#include "FileTargets.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <sys/stat.h>

using namespace VuxTest;

namespace {

int TitleNumber(CVuxDoc* pDoc) {
    const std::string_view title = pDoc->GetTitle().View();
    if (title.substr(0, 3) != "Vux") return -1;
    return std::atoi(std::string(title.substr(3)).c_str());
}

QString Scratch(const char* pszName) {
    return QDir(ScratchDir()).filePath(QString::fromUtf8(pszName));
}

} // namespace

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(StartApp(), nullptr);
        CloseAllDocuments();
    }
    void TearDown() override { CloseAllDocuments(); }
};

TEST_F(DocumentTest, NewDocumentsAreNumberedInOrder) {
    CVuxDoc* pFirst = NewDocument();
    CVuxDoc* pSecond = NewDocument();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_GT(TitleNumber(pFirst), 1); // "Vux1" was the document opened at start-up
    EXPECT_EQ(TitleNumber(pSecond), TitleNumber(pFirst) + 1);
    EXPECT_FALSE(pSecond->IsModified());
}

// The file is the bytes of the list that the window made first shows, whichever window is active;
// a last line without a line end stays without one.
TEST_F(DocumentTest, SaveWritesTheFirstViewsListEvenFromASecondWindow) {
    CVuxDoc* pDoc = NewDocument();
    SetLines(pDoc, 0, {"a=\r\n", "b\r\n", "c"});
    SetLines(pDoc, 1, {"ab\r\n", "c"});
    CVuxView* pFirst = ActiveView();
    pFirst->m_nDisplay = 1;
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, pFirst);
    ASSERT_EQ(pSecond->m_nDisplay, 0);
    ASSERT_EQ(ActiveView(), pSecond);

    const QString path = Scratch("first-view.txt");
    pDoc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(pDoc->DoSave(path.toUtf8().constData()));
    EXPECT_EQ(ReadFile(path), "ab\r\nc");
    EXPECT_FALSE(pDoc->IsModified());

    // Save from the menu, the second window still active, after the first switched lists.
    pFirst->m_nDisplay = 0;
    pDoc->UpdateAllViews(nullptr);
    ASSERT_TRUE(IsEnabled(ID_FILE_SAVE));
    ASSERT_TRUE(Send(ID_FILE_SAVE));
    EXPECT_EQ(ReadFile(path), "a=\r\nb\r\nc");
}

TEST_F(DocumentTest, EmptyShownListGreysSaveAndSaveAs) {
    CVuxDoc* pDoc = NewDocument();
    SetLines(pDoc, 0, {"x\r\n"});
    CVuxView* pView = ActiveView();

    pView->m_nDisplay = 1; // the converted list is empty
    EXPECT_FALSE(IsEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(IsEnabled(ID_FILE_SAVE_AS));
    pView->m_nDisplay = 0;
    EXPECT_TRUE(IsEnabled(ID_FILE_SAVE));
    EXPECT_TRUE(IsEnabled(ID_FILE_SAVE_AS));
}

// Closing asks "Save changes to …?" only for a modified document; an emptied, unmodified one
// closes silently, and a modified empty one saves an empty file.
TEST_F(DocumentTest, ClosingAsksOnlyForAModifiedDocument) {
    CVuxDoc* pClean = NewDocument();
    SetLines(pClean, 0, {"kept\r\n"});
    {
        ModalWatcher watcher;
        ASSERT_TRUE(Send(ID_FILE_CLOSE));
        ProcessEvents(50);
        EXPECT_EQ(watcher.Count(), 0) << watcher.Texts().join("|").toStdString();
    }

    CVuxDoc* pModified = NewDocument();
    const QString title = QString::fromUtf8(pModified->GetTitle().GetString());
    pModified->SetModifiedFlag(TRUE);
    {
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::No); });
        ASSERT_TRUE(Send(ID_FILE_CLOSE));
        ProcessEvents(50);
        ASSERT_EQ(watcher.Count(), 1);
        EXPECT_TRUE(watcher.Texts().front().contains(title)) << watcher.Texts().front().toStdString();
    }
    EXPECT_EQ(ActiveDocument(), nullptr);

    CVuxDoc* pEmpty = NewDocument();
    pEmpty->SetModifiedFlag(TRUE);
    const QString path = Scratch("empty.txt");
    QFile::remove(path);
    ASSERT_TRUE(pEmpty->DoSave(path.toUtf8().constData()));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadFile(path), "");
}

// A save that cannot be written names the file, and the document stays modified.
TEST_F(DocumentTest, FailedSaveIsReportedByName) {
    const QString blocker = Scratch("not-a-folder");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    CVuxDoc* pDoc = NewDocument();
    SetLines(pDoc, 0, {"new\r\n"});
    pDoc->SetModifiedFlag(TRUE);

    ModalWatcher watcher;
    const QString target = QDir(blocker).filePath("out.txt");
    EXPECT_FALSE(pDoc->DoSave(target.toUtf8().constData()));
    ProcessEvents(50);
    ASSERT_EQ(watcher.Count(), 1);
    EXPECT_TRUE(watcher.Texts().front().contains("out.txt")) << watcher.Texts().front().toStdString();
    EXPECT_TRUE(pDoc->IsModified());
}

// Save over each kind of target: a file replaced whole, a link followed, a FIFO with a reader or a
// device written in place, a folder refused with a message.
class DocumentSaveTest : public DocumentTest {
protected:
    void ExpectSavedOrRefused(const FileTargets::Case& c) {
        const QString dir = Scratch(c.pszName);
        ASSERT_TRUE(QDir().mkpath(dir));
        FileTargets::CTarget target(c.kind, dir.toStdString());
        CVuxDoc* pDoc = NewDocument();
        SetLines(pDoc, 0, {"new\n"});
        pDoc->SetModifiedFlag(TRUE);
        ModalWatcher watcher;
        const BOOL bSaved = pDoc->DoSave(target.Path().c_str());
        ProcessEvents(20);
        if (c.kind == FileTargets::Kind::Folder) {
            EXPECT_FALSE(bSaved) << c.pszName;
            ASSERT_EQ(watcher.Count(), 1) << c.pszName;
            EXPECT_TRUE(watcher.Texts().front().contains("フォルダです"))
                << watcher.Texts().front().toStdString();
            EXPECT_TRUE(target.LeftAlone()) << c.pszName;
            EXPECT_TRUE(pDoc->IsModified()) << c.pszName;
        } else {
            EXPECT_TRUE(bSaved) << c.pszName;
            EXPECT_EQ(watcher.Count(), 0) << watcher.Texts().join("|").toStdString();
            EXPECT_EQ(target.Written(), c.kind == FileTargets::Kind::CharDevice ? "" : "new\n") << c.pszName;
            EXPECT_TRUE(target.KeptItsKind()) << c.pszName;
        }
        EXPECT_EQ(target.Leftovers(), "") << c.pszName;
        CloseAllDocuments();
    }
};

TEST_F(DocumentSaveTest, OverEveryKindOfTarget) {
    for (const FileTargets::Case& c : FileTargets::kCases)
        ExpectSavedOrRefused(c);
}

TEST_F(DocumentSaveTest, IntoADeviceInPlace) {
    if (!FileTargets::CTarget::CanMake(FileTargets::Kind::CharDevice))
        GTEST_SKIP() << "making a device node needs root";
    ExpectSavedOrRefused(FileTargets::kDevice);
}

// Save As chosen from the menu onto a FIFO that nothing reads: the program does not wait for a
// reader; it says that nothing is reading, and the FIFO and the document stay as they were.
TEST_F(DocumentSaveTest, SaveAsIntoAFifoNobodyReads) {
    const QString fifo = Scratch("unread-fifo");
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    CVuxDoc* pDoc = NewDocument();
    SetLines(pDoc, 0, {"new\n"});
    pDoc->SetModifiedFlag(TRUE);

    QStringList messages;
    ModalWatcher watcher([&](QWidget* pModal) {
        if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
            auto* pName = pDialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(pName, nullptr);
            pName->setText(fifo);
            // Queued: the dialog's "Replace it?" comes to this watcher as a modal of its own.
            QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
            return;
        }
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        ASSERT_NE(pBox, nullptr);
        messages.append(pBox->text());
        // "Replace it?" from the file dialog, then the program's own message.
        PressMessageBoxButton(pModal, pBox->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    });
    ASSERT_TRUE(Send(ID_FILE_SAVE_AS));
    ProcessEvents(50);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.back().contains("unread-fifo")) << messages.back().toStdString();
    EXPECT_TRUE(messages.back().contains("読み出す相手がいません")) << messages.back().toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.toUtf8().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_STRNE(pDoc->GetTitle().GetString(), "unread-fifo");
}
