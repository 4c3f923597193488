// The options dialog run from the view's command, on a real profile file: what it shows, what OK
// writes (all eight keys at once), what Cancel and a failed write leave, and how the views take the
// new colours and font.
#include "OptDlg.h"
#include "Resource.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFontDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <map>

using namespace VuxTest;

namespace {

COptDlg* AsOptDlg(QWidget* pModal) {
    return dynamic_cast<COptDlg*>(AfxWndFromWidget(pModal));
}

QAbstractButton* Button(COptDlg* pDlg, int nID) {
    CWnd* pItem = pDlg->GetDlgItem(nID);
    return pItem ? qobject_cast<QAbstractButton*>(pItem->GetWidget()) : nullptr;
}

// Clicks a button of the dialog whose handler opens a modal window, which `action` then closes.
void ClickInto(COptDlg* pDlg, int nID, ModalWatcher::Action action) {
    ModalWatcher inner(std::move(action));
    QAbstractButton* pButton = Button(pDlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    pButton->click();
}

void ChooseColor(COptDlg* pDlg, int nID, QColor color) {
    ClickInto(pDlg, nID, [color](QWidget* pModal) {
        auto* pChooser = qobject_cast<QColorDialog*>(pModal);
        ASSERT_NE(pChooser, nullptr);
        pChooser->setCurrentColor(color);
        pChooser->accept();
    });
}

// The profile's lines without blank ones and without line ends.
QStringList ProfileLines() {
    QStringList lines;
    for (const QString& line : QString::fromStdString(ReadFile(ProfilePath())).split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines.append(trimmed);
    }
    return lines;
}

} // namespace

class OptionsTest : public DocumentFixture {
protected:
    void TearDown() override {
        RemoveProfile();
        DocumentFixture::TearDown();
    }
    // The failed-write test leaves a folder or a FIFO there.
    static void RemoveProfile() {
        QDir(ProfilePath()).removeRecursively();
        ::unlink(ProfilePath().toStdString().c_str());
    }

    // Runs Options from the menu: `edit` works on the open dialog, then OK (bOk) or Cancel is
    // clicked. Message boxes that OK brings up are confirmed and kept in m_messages.
    void RunOptions(const std::function<void(COptDlg*)>& edit, bool bOk) {
        m_messages.clear();
        bool bSeen = false;
        ModalWatcher watcher([&](QWidget* pModal) {
            COptDlg* pDlg = AsOptDlg(pModal);
            ASSERT_NE(pDlg, nullptr) << "the options dialog opens";
            bSeen = true;
            if (edit) edit(pDlg);
            if (bOk) {
                ClickInto(pDlg, IDOK, [this](QWidget* pBox) {
                    if (auto* pMessage = qobject_cast<QMessageBox*>(pBox))
                        m_messages.append(pMessage->text());
                    PressMessageBoxButton(pBox, QMessageBox::Ok);
                });
            }
            if (pDlg->GetDialog()->isVisible()) Button(pDlg, IDCANCEL)->click();
        });
        ASSERT_TRUE(IsEnabled(ID_TOOL_OPTIONS));
        ASSERT_TRUE(Send(ID_TOOL_OPTIONS));
        ASSERT_TRUE(bSeen);
    }

    QStringList m_messages;
};

// The dialog's controls, texts and tab order.
TEST_F(OptionsTest, ShowsTemplate101) {
    RunOptions(
        [](COptDlg* pDlg) {
            EXPECT_EQ(pDlg->GetDialog()->windowTitle(), QStringLiteral("Dialog"));
            const std::pair<int, const char*> controls[] = {
                {IDOK, "OK"},      {IDCANCEL, "ｷｬﾝｾﾙ"}, {102, "元のデータ"}, {103, "変換後データ"},
                {104, "標準"},     {105, ">の後ろ"},    {106, "背景色"},     {110, "貼付け時"},
                {111, "再変換時"}, {112, "フォント"},   {113, "従来どおり"}, {114, "メール全体"},
                {115, "自動"},
            };
            for (const auto& [nID, pszText] : controls) {
                QAbstractButton* pButton = Button(pDlg, nID);
                ASSERT_NE(pButton, nullptr) << nID;
                EXPECT_EQ(pButton->text(), QString::fromUtf8(pszText)) << nID;
            }
            // Tab from OK visits the tab stops in template order; the other radio buttons of a group
            // are reached with the arrow keys, inside it.
            std::map<QWidget*, int> ids;
            for (const auto& [nID, pszText] : controls)
                ids[Button(pDlg, nID)] = nID;
            QList<int> order;
            QWidget* pWidget = Button(pDlg, IDOK);
            do {
                auto it = ids.find(pWidget);
                if (it != ids.end() && it->second != 103 && it->second != 114 && it->second != 115 &&
                    (pWidget->focusPolicy() & Qt::TabFocus))
                    order.append(it->second);
                pWidget = pWidget->nextInFocusChain();
            } while (pWidget && pWidget != Button(pDlg, IDOK) && order.size() < 20);
            EXPECT_EQ(order, (QList<int>{IDOK, IDCANCEL, 102, 104, 105, 106, 110, 111, 112, 113}));
        },
        false);
}

// On a fresh profile OK writes the nine defaults, in their order, and nothing else.
TEST_F(OptionsTest, OkOnFreshProfileWritesTheEightDefaults) {
    RunOptions(
        [](COptDlg* pDlg) {
            EXPECT_TRUE(Button(pDlg, 102)->isChecked());
            EXPECT_FALSE(Button(pDlg, 103)->isChecked());
            EXPECT_TRUE(Button(pDlg, 110)->isChecked());
            EXPECT_FALSE(Button(pDlg, 111)->isChecked());
            EXPECT_TRUE(Button(pDlg, 113)->isChecked());
        },
        true);
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(ProfileLines(),
              (QStringList{"[Option]", "nData=0", "TextCol=0", "TextQuo=16711680", "BkgCol=16777215",
                           "bPaste=1", "bReConv=0", "nPasteDecode=0", "[Font]",
                           "DisplayFont=-13 0 0 0 400 0 0 0 128 1 2 1 1 0 0 0", "DisplayFontFace=FixedSys"}));
}

// Cancel writes nothing, also after a colour and a font were chosen.
TEST_F(OptionsTest, CancelLeavesTheProfileUntouched) {
    WriteProfile("; mine\r\n[Option]\r\nTextCol=0x0000FF\r\n");
    const std::string before = ReadFile(ProfilePath());
    const LOGFONT fontBefore = m_pView->m_logFont;
    RunOptions(
        [](COptDlg* pDlg) {
            EXPECT_EQ(pDlg->m_clrText, RGB(255, 0, 0)) << "hexadecimal colour text read";
            ChooseColor(pDlg, 104, Qt::green);
            ClickInto(pDlg, 112, [](QWidget* pModal) {
                auto* pChooser = qobject_cast<QFontDialog*>(pModal);
                ASSERT_NE(pChooser, nullptr);
                pChooser->setCurrentFont(QFont(QStringLiteral("IPAGothic"), 30));
                pChooser->accept();
            });
            EXPECT_EQ(pDlg->m_clrText, RGB(0, 255, 0));
        },
        false);
    EXPECT_EQ(ReadFile(ProfilePath()), before);
    EXPECT_EQ(m_pView->m_logFont.lfHeight, fontBefore.lfHeight);
    EXPECT_STREQ(m_pView->m_logFont.lfFaceName, fontBefore.lfFaceName);
}

// Values that no control can show: "nData" outside 0 and 1 checks no radio button and OK stores -1;
// a switch outside 0 to 2 opens unchecked and is stored as 0.
TEST_F(OptionsTest, OutOfRangeValues) {
    WriteProfile("[Option]\nnData=7\nbPaste=5\nbReConv=-3\n");
    RunOptions(
        [](COptDlg* pDlg) {
            EXPECT_FALSE(Button(pDlg, 102)->isChecked());
            EXPECT_FALSE(Button(pDlg, 103)->isChecked());
            EXPECT_EQ(qobject_cast<QCheckBox*>(Button(pDlg, 110))->checkState(), Qt::Unchecked);
            EXPECT_EQ(qobject_cast<QCheckBox*>(Button(pDlg, 111))->checkState(), Qt::Unchecked);
        },
        true);
    const QStringList lines = ProfileLines();
    EXPECT_TRUE(lines.contains("nData=-1")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("bPaste=0"));
    EXPECT_TRUE(lines.contains("bReConv=0"));
}

// The paste's decoding is a choice of three radio buttons (113 line by line, 114 whole mail, 115
// automatic) showing "nPasteDecode" 0, 1, 2; a click writes the value of the button clicked, left
// alone the stored choice stays, and a value that names nothing shows and is stored as 0.
TEST_F(OptionsTest, PasteDecodeChoiceOfThree) {
    const struct {
        const char* pszStored;
        int nChecked;
        int nClick; // 0: no click
        const char* pszWritten;
    } cases[] = {
        {"", 113, 114, "nPasteDecode=1"},
        {"", 113, 115, "nPasteDecode=2"},
        {"nPasteDecode=1", 114, 0, "nPasteDecode=1"},
        {"nPasteDecode=1", 114, 113, "nPasteDecode=0"},
        {"nPasteDecode=2", 115, 0, "nPasteDecode=2"},
        {"nPasteDecode=2", 115, 114, "nPasteDecode=1"},
        {"nPasteDecode=5", 113, 0, "nPasteDecode=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszStored) + ", click " + std::to_string(c.nClick));
        WriteProfile(std::string("[Option]\n") + c.pszStored + "\n");
        RunOptions(
            [&c](COptDlg* pDlg) {
                for (int nID : {113, 114, 115})
                    EXPECT_EQ(Button(pDlg, nID)->isChecked(), nID == c.nChecked) << nID;
                if (c.nClick) Button(pDlg, c.nClick)->click();
                for (int nID : {113, 114, 115})
                    EXPECT_EQ(Button(pDlg, nID)->isChecked(), nID == (c.nClick ? c.nClick : c.nChecked))
                        << nID;
            },
            true);
        const QStringList lines = ProfileLines();
        EXPECT_EQ(lines.filter("nPasteDecode").size(), 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.contains(c.pszWritten)) << lines.join('|').toStdString();
    }
}

// The choice stands below every control of the original layout, which keep their places, and the
// dialog grew to hold it; each button's text is shown whole.
TEST_F(OptionsTest, PasteDecodeChoiceBelowTheOtherControls) {
    RunOptions(
        [](COptDlg* pDlg) {
            int nTop = pDlg->GetDialog()->height();
            std::vector<QWidget*> choice;
            for (int nID : {113, 114, 115}) {
                QWidget* pButton = Button(pDlg, nID);
                ASSERT_NE(pButton, nullptr);
                choice.push_back(pButton);
                nTop = std::min(nTop, pButton->geometry().top());
                EXPECT_LE(pButton->geometry().bottom(), pDlg->GetDialog()->height());
                EXPECT_LE(pButton->geometry().right(), pDlg->GetDialog()->width());
                EXPECT_GE(pButton->width(), pButton->sizeHint().width());
            }
            for (QWidget* pOther : pDlg->GetDialog()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The choice's own frame surrounds it.
                const bool bFrame = qobject_cast<QGroupBox*>(pOther) &&
                                    pOther->geometry().contains(choice.front()->geometry().topLeft());
                if (std::count(choice.begin(), choice.end(), pOther) || !pOther->isVisible() || bFrame)
                    continue;
                EXPECT_LE(pOther->geometry().bottom(), nTop) << pOther->metaObject()->className();
            }
        },
        false);
}

// Choosers: OK takes the choice, Cancel keeps what was there.
TEST_F(OptionsTest, ColourAndFontChoosers) {
    RunOptions(
        [](COptDlg* pDlg) {
            ChooseColor(pDlg, 105, QColor(1, 2, 3));
            ChooseColor(pDlg, 106, QColor(10, 20, 30));
            ClickInto(pDlg, 104, [](QWidget* pModal) { qobject_cast<QDialog*>(pModal)->reject(); });
            ClickInto(pDlg, 112, [](QWidget* pModal) { qobject_cast<QDialog*>(pModal)->reject(); });
            EXPECT_EQ(pDlg->m_clrText, RGB(0, 0, 0));
            EXPECT_EQ(pDlg->m_logFont.lfHeight, -13);
        },
        true);
    const QStringList lines = ProfileLines();
    EXPECT_TRUE(lines.contains("TextCol=0"));
    EXPECT_TRUE(lines.contains(QString("TextQuo=%1").arg(RGB(1, 2, 3))));
    EXPECT_TRUE(lines.contains(QString("BkgCol=%1").arg(RGB(10, 20, 30))));
    EXPECT_TRUE(lines.contains("DisplayFontFace=FixedSys"));
}

// A colour chosen in one view's options reaches every open view at its next paint; a font only the
// view that ran the command.
TEST_F(OptionsTest, ColourReachesEveryViewFontOnlyTheOne) {
    SetLines(m_pDoc, 0, {"text\r\n", "> quote\r\n"});
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, m_pView);
    Activate(m_pView);
    const LOGFONT secondFont = pSecond->m_logFont;
    QString family;
    RunOptions(
        [&family](COptDlg* pDlg) {
            ChooseColor(pDlg, 104, Qt::red);
            ClickInto(pDlg, 112, [&family](QWidget* pModal) {
                auto* pChooser = qobject_cast<QFontDialog*>(pModal);
                ASSERT_NE(pChooser, nullptr);
                pChooser->setCurrentFont(QFont(QStringLiteral("IPAGothic"), 30));
                family = pChooser->currentFont().family();
                pChooser->accept();
            });
        },
        true);
    ASSERT_FALSE(family.isEmpty());

    for (CVuxView* pView : {m_pView, pSecond}) {
        Render(pView);
        EXPECT_EQ(pView->m_clrText, RGB(255, 0, 0));
    }
    EXPECT_EQ(QString::fromUtf8(m_pView->m_logFont.lfFaceName), family.left(31));
    EXPECT_LT(m_pView->m_logFont.lfHeight, -13) << "a 30-point font is taller than 13 pixels";
    CFont* pFont = m_pView->GetFont();
    ASSERT_NE(pFont, nullptr);
    LOGFONT used{};
    ASSERT_TRUE(pFont->GetLogFont(&used));
    EXPECT_EQ(used.lfHeight, m_pView->m_logFont.lfHeight) << "the view draws in the new font";
    EXPECT_EQ(pSecond->m_logFont.lfHeight, secondFont.lfHeight);
    EXPECT_STREQ(pSecond->m_logFont.lfFaceName, secondFont.lfFaceName);
    EXPECT_TRUE(ProfileLines().contains("DisplayFontFace=" + family.left(31)));
}

// A profile that cannot be written: the message names the file and the reason, and the dialog stays
// open with the edits, so that the user can try again or cancel. What stands at the path stays.
TEST_F(OptionsTest, WriteFailureKeepsTheDialogOpen) {
    const struct {
        const char* pszName;
        std::function<bool()> make;
        QString reason;
        std::function<bool()> stays;
    } cases[] = {
        {"a folder where the file should be", [] { return QDir().mkpath(ProfilePath()); }, "directory",
         [] { return QFileInfo(ProfilePath()).isDir(); }},
        {"a FIFO where the file should be",
         [] {
             return QDir().mkpath(QFileInfo(ProfilePath()).path()) &&
                    ::mkfifo(ProfilePath().toStdString().c_str(), 0600) == 0;
         },
         QString::fromUtf8("ﾌｧｲﾙではない"),
         [] {
             struct stat st {};
             return ::lstat(ProfilePath().toStdString().c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.make()) << c.pszName;
        bool bStillOpen = false;
        COLORREF clrKept = 0;
        RunOptions(
            [&](COptDlg* pDlg) {
                ChooseColor(pDlg, 104, Qt::blue);
                ClickInto(pDlg, IDOK, [this](QWidget* pBox) {
                    if (auto* pMessage = qobject_cast<QMessageBox*>(pBox))
                        m_messages.append(pMessage->text());
                    PressMessageBoxButton(pBox, QMessageBox::Ok);
                });
                bStillOpen = pDlg->GetDialog()->isVisible();
                clrKept = pDlg->m_clrText;
            },
            false);
        EXPECT_TRUE(bStillOpen) << c.pszName;
        EXPECT_EQ(clrKept, RGB(0, 0, 255)) << c.pszName;
        ASSERT_EQ(m_messages.size(), 1) << c.pszName;
        EXPECT_TRUE(m_messages[0].contains(ProfilePath())) << m_messages[0].toStdString();
        EXPECT_TRUE(m_messages[0].contains(c.reason, Qt::CaseInsensitive)) << m_messages[0].toStdString();
        EXPECT_TRUE(c.stays()) << c.pszName;
        RemoveProfile();
    }
}
