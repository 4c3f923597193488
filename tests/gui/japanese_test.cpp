// The framework speaks Japanese in a Japanese program whatever the locale (ctest runs with none):
// the save question and Qt's buttons under it, Qt's own file dialog, a failed open with its
// reason, and the help command's bundled page.
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using namespace VuxTest;

namespace {

struct MessageSeen {
    QString text;
    QStringList buttons; // texts of Yes, No, Cancel, OK, as far as the box has them
};

// Answers each message box with nAnswer and records what it said.
ModalWatcher::Action Record(std::vector<MessageSeen>& seen, int nAnswer) {
    return [&seen, nAnswer](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            MessageSeen message{pBox->text(), {}};
            for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
                if (QAbstractButton* pButton = pBox->button(button)) message.buttons << pButton->text();
            seen.push_back(message);
        }
        PressMessageBoxButton(pModal, nAnswer);
    };
}

QList<QWidget*> HelpWindows() {
    QList<QWidget*> windows;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget->objectName() == "AfxHelpWindow" && pWidget->isVisible()) windows << pWidget;
    return windows;
}

} // namespace

class JapaneseTest : public AppFixture {};

TEST_F(JapaneseTest, SaveQuestionOnCloseHasJapaneseTextAndButtons) {
    CVuxDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    const QString title = QString::fromUtf8(pDoc->GetTitle().GetString());
    pDoc->SetModifiedFlag(TRUE);
    std::vector<MessageSeen> seen;
    {
        ModalWatcher watcher(Record(seen, QMessageBox::No));
        ASSERT_TRUE(Send(ID_FILE_CLOSE));
        ProcessEvents(50);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, title + " への変更を保存しますか？");
    ASSERT_EQ(seen[0].buttons.size(), 3) << seen[0].buttons.join('|').toStdString();
    EXPECT_TRUE(seen[0].buttons[0].startsWith("はい")) << seen[0].buttons[0].toStdString();
    EXPECT_TRUE(seen[0].buttons[1].startsWith("いいえ")) << seen[0].buttons[1].toStdString();
    EXPECT_TRUE(seen[0].buttons[2].startsWith("キャンセル")) << seen[0].buttons[2].toStdString();
}

TEST_F(JapaneseTest, FailedOpenNamesTheFileAndTheReasonInJapanese) {
    const QString missing = QDir(ScratchDir()).filePath("no-such-folder/mail.txt");
    std::vector<MessageSeen> seen;
    {
        ModalWatcher watcher(Record(seen, QMessageBox::Ok));
        EXPECT_EQ(theApp.OpenDocumentFile(missing.toUtf8().constData()), nullptr);
        ProcessEvents(20);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, missing + " が開けません(;_;)\nファイルかフォルダがありません");
    ASSERT_EQ(seen[0].buttons.size(), 1);
    EXPECT_EQ(seen[0].buttons[0], "OK");
}

// Qt's own dialogs follow: the file dialog of Open has the framework's title and Qt's buttons in
// Japanese.
TEST_F(JapaneseTest, OpenDialogIsJapanese) {
    QString title;
    QStringList buttons;
    {
        ModalWatcher watcher([&](QWidget* pModal) {
            title = pModal->windowTitle();
            if (auto* pBox = pModal->findChild<QDialogButtonBox*>())
                for (QAbstractButton* pButton : pBox->buttons())
                    buttons << pButton->text();
            qobject_cast<QDialog*>(pModal)->reject();
        });
        ASSERT_TRUE(Send(ID_FILE_OPEN));
        ProcessEvents(20);
    }
    EXPECT_EQ(title, "開く");
    EXPECT_TRUE(buttons.contains("キャンセル")) << buttons.join('|').toStdString();
    EXPECT_FALSE(buttons.contains("Cancel")) << buttons.join('|').toStdString();
}

// The help command shows the bundled page in a window of its own, which stays while the user
// works; asking again brings the same window back.
TEST_F(JapaneseTest, HelpShowsTheBundledJapanesePage) {
    ASSERT_NE(NewDocument(), nullptr);
    {
        ModalWatcher watcher; // no "no help" message may come
        ASSERT_TRUE(Send(ID_HELP_INDEX));
        ProcessEvents(20);
        EXPECT_EQ(watcher.Count(), 0) << watcher.Texts().join('|').toStdString();
    }
    QList<QWidget*> windows = HelpWindows();
    ASSERT_EQ(windows.size(), 1);
    QWidget* pHelp = windows.front();
    EXPECT_EQ(pHelp->windowTitle(), "VUX のヘルプ");
    EXPECT_FALSE(pHelp->isModal());
    auto* pBrowser = pHelp->findChild<QTextBrowser*>();
    ASSERT_NE(pBrowser, nullptr);
    const QString page = pBrowser->toPlainText();
    for (const char* pszTopic : {"元のデータ", "変換済みデータ", "ﾃﾞｰﾀ", "JIS->Shift_JIS", "ESCを復元",
                                 "URLエンコード", "オプション", "vux.ini"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(pszTopic))) << pszTopic;

    ASSERT_TRUE(Send(ID_HELP_INDEX));
    ProcessEvents(20);
    EXPECT_EQ(HelpWindows(), QList<QWidget*>{pHelp});
    auto* pClose = pHelp->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
    ASSERT_NE(pClose, nullptr);
    EXPECT_TRUE(pClose->text().startsWith("閉じる")) << pClose->text().toStdString();
    pClose->click();
    ProcessEvents(20);
    EXPECT_TRUE(HelpWindows().isEmpty());

    // F1, which the menu names beside the command, asks for the same page.
    QMainWindow* pMain = MainFrame()->GetMainWindow();
    pMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pMain));
    QTest::keyClick(pMain, Qt::Key_F1);
    ProcessEvents(20);
    EXPECT_EQ(HelpWindows().size(), 1) << "F1";
    for (QWidget* pWindow : HelpWindows())
        pWindow->close();
    ProcessEvents(20);
}
