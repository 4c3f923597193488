// The about box: its texts, centred on the screen, Enter and Escape close it, the author button
// opens the home page and leaves it open; the home page command opens the page without a dialog.
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

using namespace VuxTest;

namespace {

// Receives the addresses that would go to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() {
        for (const char* pszScheme : {"http", "https", "ftp", "file", "mailto"})
            QDesktopServices::setUrlHandler(pszScheme, this, "Open");
    }
    ~UrlRecorder() override {
        for (const char* pszScheme : {"http", "https", "ftp", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(pszScheme);
    }
    QStringList m_urls;

public slots:
    void Open(const QUrl& url) { m_urls << url.toString(); }
};

QStringList LabelTexts(QWidget* pDialog) {
    QStringList texts;
    for (QLabel* pLabel : pDialog->findChildren<QLabel*>())
        if (!pLabel->text().isEmpty()) texts << pLabel->text();
    return texts;
}

QPushButton* ButtonWithText(QWidget* pDialog, const QString& text) {
    for (QPushButton* pButton : pDialog->findChildren<QPushButton*>())
        if (pButton->text() == text) return pButton;
    return nullptr;
}

} // namespace

class AboutTest : public AppFixture {};

TEST_F(AboutTest, TextsCentredOnTheScreenAndEnterCloses) {
    // The main window in a corner: the box still opens in the middle of the screen.
    QMainWindow* pMain = MainFrame()->GetMainWindow();
    pMain->move(0, 0);
    pMain->resize(400, 300);
    ProcessEvents(20);

    QString title;
    QStringList labels;
    QPoint centre;
    bool bOkDefault = false;
    ModalWatcher watcher([&](QWidget* pModal) {
        title = pModal->windowTitle();
        labels = LabelTexts(pModal);
        centre = pModal->frameGeometry().center();
        QPushButton* pOk = ButtonWithText(pModal, "OK");
        bOkDefault = pOk && pOk->isDefault();
        pModal->activateWindow();
        QTest::keyClick(pModal, Qt::Key_Return);
    });
    ASSERT_TRUE(Send(ID_APP_ABOUT));
    ProcessEvents(20);

    ASSERT_EQ(watcher.Count(), 1);
    EXPECT_EQ(title, QString::fromUtf8("VUX のバージョン情報"));
    EXPECT_TRUE(labels.contains("ver.1.0.000")) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains("by"));
    // The home page address is the last line, from the profile's default.
    EXPECT_TRUE(labels.contains(VuxProfile::AuthorPage.pszDefault)) << labels.join("|").toStdString();
    EXPECT_TRUE(bOkDefault);
    const QPoint screenCentre = pMain->screen()->availableGeometry().center();
    EXPECT_LE((centre - screenCentre).manhattanLength(), 4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutTest, EscapeCloses) {
    ModalWatcher watcher([](QWidget* pModal) {
        pModal->activateWindow();
        QTest::keyClick(pModal, Qt::Key_Escape);
    });
    ASSERT_TRUE(Send(ID_APP_ABOUT));
    ProcessEvents(20);
    EXPECT_EQ(watcher.Count(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The author button opens the page each time it is pressed; the box stays open until OK.
TEST_F(AboutTest, AuthorButtonOpensThePageAndLeavesTheBoxOpen) {
    WriteProfile("[Option]\nAuthorPage=https://example.org/vux/\n");
    UrlRecorder recorder;
    bool bStillOpen = false;
    QStringList labels;
    ModalWatcher watcher([&](QWidget* pModal) {
        labels = LabelTexts(pModal);
        QList<QPushButton*> buttons = pModal->findChildren<QPushButton*>();
        QPushButton* pAuthor = nullptr;
        for (QPushButton* pButton : buttons)
            if (pButton->text() != "OK") pAuthor = pButton;
        ASSERT_NE(pAuthor, nullptr);
        pAuthor->click();
        pAuthor->click();
        bStillOpen = pModal->isVisible() && QApplication::activeModalWidget() == pModal;
        ButtonWithText(pModal, "OK")->click();
    });
    ASSERT_TRUE(Send(ID_APP_ABOUT));
    ProcessEvents(20);

    ASSERT_EQ(watcher.Count(), 1);
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(recorder.m_urls, QStringList({"https://example.org/vux/", "https://example.org/vux/"}));
    EXPECT_TRUE(labels.contains("https://example.org/vux/"));
}

// The command opens the same page without a dialog; only http and https addresses are opened,
// and an address that is not opened is said in a message box, as is a page no browser opened.
TEST_F(AboutTest, HomePageCommandOpensOnlyWebAddresses) {
    ASSERT_NE(NewDocument(), nullptr);
    const struct {
        const char* pszProfile;
        const char* pszOpened; // null: nothing is opened
    } cases[] = {
        {"", VuxProfile::AuthorPage.pszDefault},
        {"[Option]\nAuthorPage=http://example.org/\n", "http://example.org/"},
        {"[Option]\nAuthorPage=file:///etc/passwd\n", nullptr},
        {"[Option]\nAuthorPage=ftp://example.org/\n", nullptr},
        {"[Option]\nAuthorPage=mailto:dev@example.org\n", nullptr},
    };
    for (const auto& c : cases) {
        WriteProfile(c.pszProfile);
        UrlRecorder recorder;
        ModalWatcher watcher;
        ASSERT_TRUE(IsEnabled(ID_HELP_AUTHOR_PAGE));
        ASSERT_TRUE(Send(ID_HELP_AUTHOR_PAGE));
        ProcessEvents(20);
        EXPECT_EQ(watcher.Count(), c.pszOpened ? 0 : 1) << c.pszProfile;
        if (!c.pszOpened && watcher.Count() == 1)
            EXPECT_TRUE(watcher.Texts().front().startsWith("ブラウザでホームページを開けませんでした(;_;)"))
                << watcher.Texts().front().toStdString();
        EXPECT_EQ(recorder.m_urls, c.pszOpened ? QStringList{c.pszOpened} : QStringList{}) << c.pszProfile;
    }
    // No browser: the offscreen platform opens nothing without a handler.
    WriteProfile("[Option]\nAuthorPage=https://example.org/\n");
    ModalWatcher watcher;
    ASSERT_TRUE(Send(ID_HELP_AUTHOR_PAGE));
    ProcessEvents(20);
    ASSERT_EQ(watcher.Count(), 1);
    EXPECT_EQ(watcher.Texts().front(), "ブラウザでホームページを開けませんでした(;_;)\nhttps://example.org/");
}

#include "about_test.moc"
