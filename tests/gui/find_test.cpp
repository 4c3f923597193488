// Find through the real widgets: Ctrl+F opens the bar at the bottom of the window, Enter and F3
// select the next match and scroll it into view, Shift+F3 the previous one, round the end of the
// list; "見つかりません" when there is none; case and double-byte characters; Escape closes the bar.
#include "clipboard_support.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <cstring>
#include <string>

using namespace VuxTest;

class FindTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        if (HasFatalFailure()) return;
        m_pMain = MainFrame()->GetMainWindow();
        ClearClipboard();
    }
    void TearDown() override {
        ViewFixture::TearDown();
        ClearClipboard();
    }

    // Lines "line N" with some words at chosen lines.
    void Fill(int nLines, std::initializer_list<std::pair<int, std::string>> words) {
        CExStringList& list = m_pDoc->m_list[0];
        list.RemoveAll();
        for (int i = 0; i < nLines; ++i) {
            std::string line = "line " + std::to_string(i);
            for (const auto& [nAt, word] : words)
                if (nAt == i) line += " " + word;
            list.AddTail(CString(line + "\r\n"));
        }
        m_pDoc->UpdateAllViews(nullptr);
        ProcessEvents(20);
    }
    // Ctrl+F, the text typed into the bar, then Enter.
    void FindByKeys(const QString& text) {
        QTest::keyClick(m_pMain, Qt::Key_F, Qt::ControlModifier);
        QWidget* pFocus = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(pFocus), nullptr);
        // Key presses carrying the characters, as an input method delivers them.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
            QApplication::sendEvent(pFocus, &press);
            i += n;
        }
        QTest::keyClick(pFocus, Qt::Key_Return);
    }
    QWidget* Bar(int nID) const {
        CWnd* pItem = m_pView->GetParentFrame()->GetDlgItem(nID);
        return pItem ? pItem->GetWidget() : nullptr;
    }
    QString Status() const {
        auto* pLabel = qobject_cast<QLabel*>(Bar(IDC_FIND_STATUS));
        return pLabel ? pLabel->text() : QString();
    }
    CVuxView::CTextPos Start() const { return std::min(m_pView->GetAnchor(), m_pView->GetCaret()); }
    CVuxView::CTextPos End() const { return std::max(m_pView->GetAnchor(), m_pView->GetCaret()); }

    QMainWindow* m_pMain = nullptr;
};

TEST_F(FindTest, CtrlFTypeAWordAndEnterSelectsItInView) {
    Fill(3000, {{2500, "the needle here"}});
    FindByKeys(QStringLiteral("needle"));
    CWnd* pBarWnd = m_pView->GetParentFrame()->GetDlgItem(IDC_FIND_TEXT)->GetParent();
    ASSERT_NE(pBarWnd, nullptr);
    QWidget* pBar = pBarWnd->GetWidget();
    ASSERT_TRUE(pBar->isVisible());
    // At the bottom of the window, below the view.
    const QRect view = m_pView->GetScrollArea()->geometry();
    EXPECT_GE(pBar->geometry().top(), view.bottom());
    EXPECT_EQ(Start(), (CVuxView::CTextPos{2500, 14}));
    EXPECT_EQ(End(), (CVuxView::CTextPos{2500, 20}));
    const int nPitch = m_pView->m_tm.tmHeight + 2;
    const int nTop = 1 + 2500 * nPitch - m_pView->GetScrollPosition().y;
    EXPECT_GE(nTop, 0);
    EXPECT_LE(nTop + nPitch, m_pView->GetScrollArea()->viewport()->height() + 1);
    EXPECT_EQ(Status(), QString());
    ASSERT_TRUE(Send(ID_EDIT_COPY));
    EXPECT_EQ(ShiftJisOnClipboard(), "needle");
}

TEST_F(FindTest, NextAndPreviousGoRoundTheList) {
    Fill(12, {{2, "cat"}, {5, "cat"}, {9, "cat"}});
    m_pView->SetSelection({5, 0}, {5, 0});
    FindByKeys(QStringLiteral("cat"));
    EXPECT_EQ(Start().nLine, 5);
    const struct {
        Qt::KeyboardModifiers modifiers;
        int nLine;
    } steps[] = {
        {{}, 9}, {{}, 2}, {{}, 5}, {Qt::ShiftModifier, 2}, {Qt::ShiftModifier, 9}, {Qt::ShiftModifier, 5}};
    for (const auto& step : steps) {
        QTest::keyClick(m_pMain, Qt::Key_F3, step.modifiers);
        EXPECT_EQ(Start(), (CVuxView::CTextPos{step.nLine, 7})) << step.nLine;
    }
    // The bar's buttons do the same.
    QTest::mouseClick(Bar(ID_EDIT_FIND_NEXT), Qt::LeftButton);
    EXPECT_EQ(Start().nLine, 9);
    QTest::mouseClick(Bar(ID_EDIT_FIND_PREVIOUS), Qt::LeftButton);
    EXPECT_EQ(Start().nLine, 5);
}

TEST_F(FindTest, NotFoundSaysSoAndKeepsTheSelection) {
    Fill(50, {{10, "dog"}});
    m_pView->SetSelection({3, 0}, {3, 4});
    FindByKeys(QStringLiteral("zebra"));
    EXPECT_EQ(Status(), QString::fromUtf8("見つかりません"));
    EXPECT_EQ(Start(), (CVuxView::CTextPos{3, 0}));
    EXPECT_EQ(End(), (CVuxView::CTextPos{3, 4}));
    // Text that code page 932 cannot hold is in no such list.
    FindByKeys(QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(Status(), QString::fromUtf8("見つかりません"));
    // A match clears the message.
    FindByKeys(QStringLiteral("dog"));
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(Start().nLine, 10);
}

TEST_F(FindTest, CaseAndDoubleByteCharacters) {
    SetLines(m_pDoc, 0,
             {"Cat cat\r\n",
              "\x83\x41"
              "A\r\n",
              Sjis("全角の猫 ＣＡＴ") + "\r\n"});
    ProcessEvents(20);
    FindByKeys(QStringLiteral("CAT"));
    EXPECT_EQ(Start(), (CVuxView::CTextPos{0, 0})) << "case ignored unless asked";
    auto* pCase = qobject_cast<QCheckBox*>(Bar(IDC_FIND_MATCH_CASE));
    ASSERT_NE(pCase, nullptr);
    pCase->setChecked(true);
    m_pView->SetSelection({0, 0}, {0, 0});
    QTest::keyClick(m_pMain, Qt::Key_F3);
    EXPECT_EQ(Status(), QString::fromUtf8("見つかりません")) << "no CAT in capitals";
    FindByKeys(QStringLiteral("A"));
    // The trail byte of ア has the value of "A": only the letter after it matches.
    EXPECT_EQ(Start(), (CVuxView::CTextPos{1, 2}));
    pCase->setChecked(false);
    FindByKeys(QString::fromUtf8("ｃａｔ"));
    EXPECT_EQ(Start(), (CVuxView::CTextPos{2, 9})) << "full-width letters fold too";
    EXPECT_EQ(End(), (CVuxView::CTextPos{2, 15}));
}

// A converted list in UTF-8, with half-width katakana and four-byte characters: a word is found
// on its line at its place, scrolled into view however far to the right it stands, and copied as
// it stands there.
TEST_F(FindTest, Utf8List) {
    // A line far wider than the window, with the word in its middle.
    std::string kanji;
    while (kanji.size() < 900)
        kanji += "漢字";
    m_pDoc->m_encoding[1] = TextEncoding::Utf8;
    SetLines(m_pDoc, 1,
             {"ｶﾀｶﾅの検索 😀\r\n", "𠮷野家で検索した\r\n", kanji + "目標の語" + kanji + "\r\n", "ＡＢＣ"});
    ASSERT_TRUE(Send(ID_VIEW_CONVERTED));
    ProcessEvents(20);
    const struct {
        const char* typed;
        int nLine;
        std::string before; // the line's text before the match
        const char* match;  // the match as it stands in the line
    } rows[] = {
        {"検索", 0, "ｶﾀｶﾅの", "検索"}, {"ﾀｶ", 0, "ｶ", "ﾀｶ"},    {"😀", 0, "ｶﾀｶﾅの検索 ", "😀"},
        {"野家", 1, "𠮷", "野家"},     {"𠮷野", 1, "", "𠮷野"}, {"目標", 2, kanji, "目標"},
        {"ａｂｃ", 3, "", "ＡＢＣ"},
    };
    const QFontMetrics fm(m_pView->m_font.GetQFont());
    const int nWidth = m_pView->GetScrollArea()->viewport()->width();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        m_pView->SetSelection({0, 0}, {0, 0});
        FindByKeys(QString::fromUtf8(row.typed));
        const int nOffset = static_cast<int>(row.before.size());
        EXPECT_EQ(Start(), (CVuxView::CTextPos{row.nLine, nOffset}));
        EXPECT_EQ(End(), (CVuxView::CTextPos{row.nLine, nOffset + static_cast<int>(std::strlen(row.match))}));
        const int x =
            5 + fm.horizontalAdvance(QString::fromStdString(row.before)) - m_pView->GetScrollPosition().x;
        EXPECT_GE(x, 0);
        EXPECT_LE(x + fm.horizontalAdvance(QString::fromUtf8(row.match)), nWidth);
        ASSERT_TRUE(Send(ID_EDIT_COPY));
        EXPECT_EQ(UnicodeOnClipboard().toStdString(), row.match);
    }
    // F3 goes on to the next line's match; the selection is offered as the next text to find.
    m_pView->SetSelection({0, 0}, {0, 0});
    FindByKeys(QString::fromUtf8("検索"));
    QTest::keyClick(m_pMain, Qt::Key_F3);
    EXPECT_EQ(Start(), (CVuxView::CTextPos{1, static_cast<int>(std::strlen("𠮷野家で"))}));
    m_pView->SetSelection({1, 0}, {1, static_cast<int>(std::strlen("𠮷野家"))});
    QTest::keyClick(m_pMain, Qt::Key_F, Qt::ControlModifier);
    auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->text(), QString::fromUtf8("𠮷野家"));
}

TEST_F(FindTest, EscapeClosesTheBarAndASelectionIsOffered) {
    Fill(5, {{1, "word"}});
    m_pView->SetSelection({1, 7}, {1, 11});
    QTest::keyClick(m_pMain, Qt::Key_F, Qt::ControlModifier);
    auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->text(), QStringLiteral("word"));
    EXPECT_EQ(pEdit->selectedText(), QStringLiteral("word")); // typing replaces it
    QTest::keyClick(pEdit, Qt::Key_Escape);
    EXPECT_FALSE(pEdit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m_pView->GetScrollArea());
    // F3 goes on with the text of the closed bar.
    m_pView->SetSelection({0, 0}, {0, 0});
    QTest::keyClick(m_pMain, Qt::Key_F3);
    EXPECT_EQ(Start(), (CVuxView::CTextPos{1, 7}));
}
