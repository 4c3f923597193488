// The program on a real X server of 1280 × 1024 with the openbox window manager, run once at
// scale factor 1 and once at 2 (QT_SCALE_FACTOR, set by ctest): windows that fit the screen and
// the MDI area with the window manager's own frames, a status bar that ends the window, Japanese
// buttons under the questions and in the standard dialogs, the status pane after pastes through
// the real clipboard and after the conversions, and tool bar tips shown on hover. With
// VUX_SCREENSHOTS naming a folder, screenshots of the screen go there.
#include "ColorDialog.h"
#include "FontDialog.h"
#include "VuxCommands.h"
#include "VuxTestApp.h"
#include "clipboard_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <functional>

using namespace VuxTest;

namespace {

std::string Str(const QRect& rc) {
    return QString("%1,%2 %3x%4").arg(rc.x()).arg(rc.y()).arg(rc.width()).arg(rc.height()).toStdString();
}

// Lets events run until the condition holds, for at most about nMillis.
bool WaitFor(const std::function<bool()>& condition, int nMillis = 5000) {
    for (int n = 0; n < nMillis / 20; ++n) {
        if (condition()) return true;
        ProcessEvents(20);
    }
    return condition();
}

// The whole screen as the user sees it, frames and all, into $VUX_SCREENSHOTS/name.
void Screenshot(const char* pszName) {
    const QString dir = qEnvironmentVariable("VUX_SCREENSHOTS");
    if (dir.isEmpty()) return;
    ProcessEvents(300);
    QDir().mkpath(dir);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(pszName));
}

QMainWindow* Main() {
    return MainFrame()->GetMainWindow();
}

// The window manager has framed and placed the main window.
void WaitForFrame() {
    QMainWindow* pMain = Main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pMain));
    EXPECT_TRUE(WaitFor([pMain] { return pMain->frameGeometry() != pMain->geometry(); }))
        << "no window manager frame around the main window";
}

QString PaneText() {
    return QString::fromUtf8(MainFrame()->m_wndStatusBar.GetPaneText(1).GetString());
}
QString MessageText() {
    return QString::fromUtf8(MainFrame()->m_wndStatusBar.GetPaneText(0).GetString());
}

// Texts of the buttons of a dialog's button box, or of a message box.
QStringList ButtonTexts(QWidget* pDialog) {
    QStringList texts;
    if (auto* pBox = qobject_cast<QMessageBox*>(pDialog)) {
        for (QAbstractButton* pButton : pBox->buttons())
            texts << pButton->text();
        return texts;
    }
    if (auto* pButtons = pDialog->findChild<QDialogButtonBox*>())
        for (QAbstractButton* pButton : pButtons->buttons())
            texts << pButton->text();
    return texts;
}

bool IsAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

} // namespace

class OpenboxTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        WaitForFrame();
    }
    void TearDown() override {
        ClearClipboard();
        AppFixture::TearDown();
    }
};

// The main window, frame included, lies inside the screen's available area: as it starts on a
// fresh profile, and with a saved place that is larger than the screen at this scale or partly
// off it.
TEST_F(OpenboxTest, MainWindowInsideTheScreen) {
    NewDocument();
    QMainWindow* pMain = Main();
    const QRect area = pMain->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(pMain->frameGeometry())) << Str(pMain->frameGeometry()) << " in " << Str(area);
    Screenshot("main-window.png");

    for (const char* pszSaved : {"1200 900 1400 1100", "-300 -200 1000 700", "0 0 100000 100000"}) {
        WriteProfile(std::string("[Vux]\nWindow=") + pszSaved + "\n");
        MainFrame()->LoadFramePlacement("Vux");
        ProcessEvents(300);
        EXPECT_TRUE(WaitFor([&] { return area.contains(pMain->frameGeometry()); }))
            << pszSaved << ": " << Str(pMain->frameGeometry()) << " in " << Str(area);
    }
}

// Every new document window lies wholly inside the MDI area, however many there are; Cascade
// keeps them inside with at least half the area each, Tile too without overlapping.
TEST_F(OpenboxTest, DocumentWindowsInsideTheMdiArea) {
    QMdiArea* pArea = MainFrame()->GetMdiArea();
    const auto inside = [pArea](const char* pszWhen) {
        const QRect rcArea = pArea->viewport()->rect();
        for (QMdiSubWindow* pSub : pArea->subWindowList())
            EXPECT_TRUE(rcArea.contains(pSub->geometry()))
                << pszWhen << ": " << Str(pSub->geometry()) << " in " << Str(rcArea);
    };
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(NewDocument(), nullptr);
        inside("new");
    }
    Screenshot("new-windows.png");

    ASSERT_TRUE(Send(ID_WINDOW_CASCADE));
    ProcessEvents(100);
    inside("cascade");
    const QSize half = pArea->viewport()->size() / 2;
    for (QMdiSubWindow* pSub : pArea->subWindowList()) {
        EXPECT_GE(pSub->width(), half.width()) << Str(pSub->geometry());
        EXPECT_GE(pSub->height(), half.height()) << Str(pSub->geometry());
    }
    Screenshot("cascade.png");

    ASSERT_TRUE(Send(ID_WINDOW_TILE_HORZ));
    ProcessEvents(100);
    inside("tile");
    const auto windows = pArea->subWindowList();
    for (int i = 0; i < windows.size(); ++i)
        for (int j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << i << "," << j;
}

// Nothing of the program's lies under the status bar: the bar ends the window, directly below
// the MDI area, and the window's last row of pixels on the screen is the bar's.
TEST_F(OpenboxTest, StatusBarEndsTheWindow) {
    NewDocument();
    QMainWindow* pMain = Main();
    QStatusBar* pBar = pMain->statusBar();
    ASSERT_TRUE(pBar->isVisible());
    EXPECT_EQ(pBar->geometry().bottom(), pMain->rect().bottom());
    EXPECT_EQ(pBar->geometry().top(), pMain->centralWidget()->geometry().bottom() + 1);
    EXPECT_EQ(pBar->width(), pMain->width());

    ProcessEvents(300);
    const QImage shot = pMain->screen()->grabWindow(pMain->winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    // Left of the size grip, the bottom row has the bar's colour (sampled inside the bar).
    const int x = shot.width() / 2;
    const QColor barColour =
        shot.pixelColor(x, shot.height() - pBar->height() * shot.height() / pMain->height() / 2);
    EXPECT_EQ(shot.pixelColor(x, shot.height() - 1), barColour);
    EXPECT_EQ(shot.pixelColor(x, shot.height() - 2), barColour);
}

// The question on exit with unsaved changes, and Qt's file, colour and font dialogs, speak
// Japanese: the question's three buttons, and every button of the dialogs' button boxes.
TEST_F(OpenboxTest, QuestionsAndStandardDialogsInJapanese) {
    CVuxDoc* pDoc = NewDocument();
    pDoc->SetModifiedFlag(TRUE);
    QString question;
    QStringList buttons;
    {
        ModalWatcher watcher([&](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) question = pBox->text();
            buttons = ButtonTexts(pModal);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(pModal));
            Screenshot("save-question.png");
            PressMessageBoxButton(pModal, QMessageBox::Cancel);
        });
        ASSERT_TRUE(Send(ID_APP_EXIT));
        ProcessEvents(100);
    }
    EXPECT_EQ(question, QString::fromUtf8(pDoc->GetTitle().GetString()) + " への変更を保存しますか？");
    ASSERT_EQ(buttons.size(), 3) << buttons.join('|').toStdString();
    for (const char* pszButton : {"はい(&Y)", "いいえ(&N)", "キャンセル"})
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(pszButton))) << buttons.join('|').toStdString();
    EXPECT_TRUE(Main()->isVisible()) << "Cancel keeps the program running";
    // Open is offered with no document window (a view greys it).
    CloseAllDocuments();

    struct Dialog {
        const char* pszName;
        std::function<bool()> run;
    };
    const Dialog dialogs[] = {
        {"open", [] { return Send(ID_FILE_OPEN); }},
        {"colour", [] { return CColorDialog(RGB(0, 0, 255)).DoModal() == IDCANCEL; }},
        {"font", [] { return CFontDialog().DoModal() == IDCANCEL; }},
    };
    for (const Dialog& dialog : dialogs) {
        QStringList texts;
        ModalWatcher watcher([&texts, &dialog](QWidget* pModal) {
            texts = ButtonTexts(pModal);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(pModal));
            Screenshot((std::string(dialog.pszName) + "-dialog.png").c_str());
            qobject_cast<QDialog*>(pModal)->reject();
        });
        ASSERT_TRUE(dialog.run()) << dialog.pszName;
        ProcessEvents(100);
        ASSERT_GE(texts.size(), 2) << dialog.pszName;
        for (const QString& text : texts)
            EXPECT_FALSE(IsAscii(text) && text != "OK") << dialog.pszName << ": " << text.toStdString();
        EXPECT_TRUE(texts.contains("キャンセル")) << dialog.pszName << ": " << texts.join('|').toStdString();
    }
}

// The status pane names the list shown, the steps that made it and its lines, after pastes of
// both encodings through the real clipboard and after each conversion; it follows the active
// window without a command run, and an emptied document has no steps left.
TEST_F(OpenboxTest, StatusPaneAfterPastesAndConversions) {
    CVuxDoc* pDoc = NewDocument();
    ASSERT_TRUE(WaitFor([] { return PaneText() == "元のデータ  0 行"; })) << PaneText().toStdString();

    // Quoted-printable JIS in two lines joined by a soft line break, and a third line.
    PutShiftJis("=1B$B$3$s$K$A$O=1B(B=\r\n abc\r\nx=3Dy\r\n");
    {
        ModalWatcher watcher;
        ASSERT_TRUE(Send(ID_EDIT_PASTE));
    }
    EXPECT_EQ(PaneText(), "元のデータ  貼り付け  3 行");
    Screenshot("status-pane-paste.png");

    struct Step {
        UINT nID;
        const char* pszPane;
    };
    const Step steps[] = {
        {ID_VIEW_CONVERTED, "変換済みデータ  QP → JIS→SJIS  2 行"},
        {ID_DATA_EUC2SJIS, "変換済みデータ  QP → JIS→SJIS → EUC→SJIS  2 行"},
        {ID_DATA_RESTORE_ESC, "変換済みデータ  QP → JIS→SJIS → EUC→SJIS → ESC復元  2 行"},
        {ID_DATA_JIS2SJIS, "変換済みデータ  QP → JIS→SJIS → EUC→SJIS → ESC復元 → JIS→SJIS  2 行"},
        {ID_VIEW_ORIGINAL, "元のデータ  貼り付け  3 行"},
        // The re-decodes leave the view on the original list; "bReConv" is off.
        {ID_DATA_REDECODE_URL, "元のデータ  貼り付け  3 行"},
        {ID_VIEW_CONVERTED, "変換済みデータ  URL  3 行"},
        {ID_DATA_REDECODE_QP, "変換済みデータ  QP  2 行"},
        {ID_DATA_DECODE_MAIL, "変換済みデータ  メール  "},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(Send(step.nID)) << step.pszPane;
        EXPECT_TRUE(PaneText().startsWith(QString::fromUtf8(step.pszPane)))
            << PaneText().toStdString() << " for " << step.pszPane;
    }
    ASSERT_TRUE(Send(ID_DATA_REDECODE_QP));
    Screenshot("status-pane-converted.png");

    // A second document, pasted as Unicode text beyond code page 932, with thousands of lines.
    CVuxDoc* pOther = NewDocument();
    QString many;
    for (int i = 0; i < 1234; ++i)
        many += QString::fromUtf8("한국어 %1\n").arg(i);
    PutUnicode(many);
    {
        ModalWatcher watcher;
        ASSERT_TRUE(Send(ID_EDIT_PASTE));
    }
    EXPECT_EQ(PaneText(), "元のデータ  貼り付け  UTF-8  1,234 行");
    ASSERT_TRUE(Send(ID_VIEW_CONVERTED));
    EXPECT_EQ(PaneText(), "変換済みデータ  QP → JIS→SJIS  UTF-8  1,234 行");
    Screenshot("status-pane-utf8.png");

    // Back to the first document's window by activation alone, no command.
    Activate(ViewsOf(pDoc).front());
    EXPECT_TRUE(WaitFor([] { return PaneText() == "変換済みデータ  QP  2 行"; })) << PaneText().toStdString();

    Activate(ViewsOf(pOther).front());
    ASSERT_TRUE(Send(ID_EDIT_CUT));
    EXPECT_EQ(PaneText(), "変換済みデータ  0 行");
}

// Resting the pointer on a tool bar button shows its command's prompt as tip and in the status
// bar; once the pointer leaves, the status bar says its idle text again.
TEST_F(OpenboxTest, ToolBarTipsOnHover) {
    NewDocument();
    QToolBar* pBar = MainFrame()->m_wndToolBar.GetToolBar();
    ASSERT_NE(pBar, nullptr);
    Main()->activateWindow();
    ProcessEvents(200);
    bool bShot = false;
    for (UINT nID : {ID_FILE_NEW, ID_EDIT_PASTE, ID_APP_ABOUT}) {
        QWidget* pButton = pBar->widgetForAction(MainFrame()->GetCommandAction(nID));
        ASSERT_NE(pButton, nullptr) << nID;
        QCursor::setPos(pButton->mapToGlobal(pButton->rect().center()));
        const QString expected = AfxLoadPrompt(nID);
        ASSERT_FALSE(expected.isEmpty()) << nID;
        EXPECT_TRUE(WaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == expected; }))
            << nID << ": " << QToolTip::text().toStdString();
        EXPECT_EQ(MessageText(), expected) << nID;
        if (!bShot) Screenshot("tooltip.png");
        bShot = true;
        QCursor::setPos(Main()->geometry().center());
        WaitFor([] { return !QToolTip::isVisible(); }, 2000);
        EXPECT_TRUE(WaitFor([] { return MessageText() == "ﾚﾃﾞｨ"; }))
            << nID << ": " << MessageText().toStdString();
    }
}

// The help page opens in a window of its own, wholly on the screen.
TEST_F(OpenboxTest, HelpPageOnTheScreen) {
    NewDocument();
    ASSERT_TRUE(Send(ID_HELP_INDEX));
    QWidget* pHelp = nullptr;
    ASSERT_TRUE(WaitFor([&pHelp] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->objectName() == "AfxHelpWindow" && pWidget->isVisible()) pHelp = pWidget;
        return pHelp != nullptr;
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pHelp));
    const QRect area = pHelp->screen()->availableGeometry();
    EXPECT_TRUE(WaitFor([&] { return area.contains(pHelp->frameGeometry()); }))
        << Str(pHelp->frameGeometry()) << " in " << Str(area);
    Screenshot("help.png");
    pHelp->close();
}
