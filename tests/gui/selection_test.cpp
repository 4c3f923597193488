// The selection through the real widgets: mouse drags, double and triple clicks, Shift with the
// movement keys and Select All, against the bytes that Copy then puts on the clipboard; Cut greyed
// while there is a selection; the selection cleared when the list changes; the highlight drawn.
#include "Clipboard.h"
#include "clipboard_support.h"
#include "ViewFixture.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>

using namespace VuxTest;

namespace {

// The lines of the table below: a quoted line with hiragana, kanji and hiragana, a last line
// without a line end.
const std::string kLine0 = "abc def\r\n";
const std::string kLine1 = "> quoted \x82\xa0\x82\xa2\x82\xa4\r\n"; // あいう
const std::string kLine2 = "\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8\r\n";  // 漢字かな
const std::string kLine3 = "last";

} // namespace

class SelectionTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        if (HasFatalFailure()) return;
        SetLines(m_pDoc, 0, {kLine0, kLine1, kLine2, kLine3});
        SetLines(m_pDoc, 1, {"converted\r\n"});
        ProcessEvents(20);
        ClearClipboard();
    }
    void TearDown() override {
        ViewFixture::TearDown();
        ClearClipboard();
    }

    // The point in the client area on line nLine at the end of the text prefix (UTF-8), moved on
    // by a fraction of the character after it.
    QPoint At(int nLine, const char* pszPrefix, const char* pszNext = "", double dFraction = 0) const {
        const QFontMetrics fm(m_pView->m_font.GetQFont());
        const double x = 5 + fm.horizontalAdvance(QString::fromUtf8(pszPrefix)) +
                         dFraction * fm.horizontalAdvance(QString::fromUtf8(pszNext));
        const CPoint scroll = m_pView->GetScrollPosition();
        return QPoint(static_cast<int>(x + 0.5) - scroll.x, 1 + nLine * Pitch() + Pitch() / 2 - scroll.y);
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(m_pViewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(m_pViewport, to);
        QTest::mouseRelease(m_pViewport, Qt::LeftButton, {}, to);
    }
    // A mouse event at a time of our choosing, for clicks that follow each other closely.
    void Mouse(QEvent::Type type, QPoint at, ulong nTime) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, m_pViewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(nTime);
        QApplication::sendEvent(m_pViewport, &event);
    }
    void DoubleClick(QPoint at, ulong nTime) {
        Mouse(QEvent::MouseButtonPress, at, nTime);
        Mouse(QEvent::MouseButtonRelease, at, nTime + 10);
        Mouse(QEvent::MouseButtonDblClick, at, nTime + 20);
        Mouse(QEvent::MouseButtonRelease, at, nTime + 30);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier) {
        QTest::keyClick(m_pArea, key, modifiers);
    }
    std::string Copied() {
        EXPECT_TRUE(Send(ID_EDIT_COPY));
        return ShiftJisOnClipboard();
    }

    ulong m_nTime = 1000000;
};

TEST_F(SelectionTest, SelectionsGiveExactlyTheirBytes) {
    const struct {
        const char* why;
        std::function<void()> select;
        std::string expected;
    } rows[] = {
        {"a drag within a line", [&] { Drag(At(0, "a"), At(0, "abc d")); }, "bc d"},
        {"a drag across lines takes the line ends between", [&] { Drag(At(0, "abc "), At(2, "漢字")); },
         "def\r\n" + kLine1 + Sjis("漢字")},
        {"a drag upwards", [&] { Drag(At(2, "漢字"), At(0, "abc ")); }, "def\r\n" + kLine1 + Sjis("漢字")},
        {"a press and release inside characters go to the nearer boundaries",
         [&] { Drag(At(1, "> quoted あ", "い", 0.4), At(1, "> quoted あい", "う", 0.6)); }, Sjis("いう")},
        {"and the other way round",
         [&] { Drag(At(1, "> quoted ", "あ", 0.6), At(1, "> quoted あい", "う", 0.4)); }, Sjis("い")},
        {"a drag below the last line reaches the end", [&] { Drag(At(3, "l"), At(20, "")); }, "ast"},
        {"a double-click selects the kanji of a word", [&] { DoubleClick(At(2, "", "漢", 0.5), m_nTime); },
         Sjis("漢字")},
        {"a double-click on an English word", [&] { DoubleClick(At(0, "abc d"), m_nTime); }, "def"},
        {"a triple-click selects a quoted line with its line end",
         [&] {
             DoubleClick(At(1, "> q"), m_nTime);
             Mouse(QEvent::MouseButtonPress, At(1, "> q"), m_nTime + 40);
             Mouse(QEvent::MouseButtonRelease, At(1, "> q"), m_nTime + 50);
         },
         kLine1},
        {"a triple-click on the last line",
         [&] {
             DoubleClick(At(3, "la"), m_nTime);
             Mouse(QEvent::MouseButtonPress, At(3, "la"), m_nTime + 40);
             Mouse(QEvent::MouseButtonRelease, At(3, "la"), m_nTime + 50);
         },
         kLine3},
        {"Shift and a click extend the selection",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(0, "ab"));
             QTest::mouseClick(m_pViewport, Qt::LeftButton, Qt::ShiftModifier, At(1, "> q"));
         },
         "c def\r\n> q"},
        {"Shift with Down and Home selects to the start of the next line",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(0, "abc "));
             Key(Qt::Key_Down);
             Key(Qt::Key_Home);
         },
         "def\r\n"},
        {"Shift with End, then Left over a double-byte character",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(1, "> quoted "));
             Key(Qt::Key_End);
             Key(Qt::Key_Left);
         },
         Sjis("あい")},
        {"Shift+Right over a line end",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(0, "abc def"));
             Key(Qt::Key_Right);
             Key(Qt::Key_Right);
         },
         "\r\n>"},
        {"Ctrl+Shift+End to the end of the list",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(2, "漢字か"));
             Key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
         },
         Sjis("な") + "\r\n" + kLine3},
        {"Shift+Down without a caret starts at the first line shown", [&] { Key(Qt::Key_Down); }, kLine0},
        {"Select All", [&] { ASSERT_TRUE(Send(ID_EDIT_SELECT_ALL_TEXT)); },
         kLine0 + kLine1 + kLine2 + kLine3},
        {"without a selection Copy takes the whole list", [] {}, kLine0 + kLine1 + kLine2 + kLine3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        m_pView->ClearSelection();
        m_nTime += 100000; // far from the clicks of the row before
        row.select();
        EXPECT_EQ(Copied(), row.expected);
    }
    // Other programs get the selection as Unicode text with LF line ends.
    Drag(At(0, "abc "), At(1, "> quoted あ"));
    Copied();
    EXPECT_EQ(UnicodeOnClipboard(), QString::fromUtf8("def\n> quoted あ"));
}

// A converted list in UTF-8, with half-width katakana (three bytes a character, drawn narrow), an
// emoji and a kanji beyond the basic plane (four bytes): every way of selecting stops on whole
// characters, and Copy gives exactly the text shown selected.
TEST_F(SelectionTest, Utf8ListSelectsWholeCharacters) {
    m_pDoc->m_encoding[1] = TextEncoding::Utf8;
    SetLines(m_pDoc, 1, {"漢字とｶﾀｶﾅ and\r\n", "引用 😀 絵文字\r\n", "𠮷野家の牛丼\r\n", "last"});
    ASSERT_TRUE(Send(ID_VIEW_CONVERTED));
    ProcessEvents(20);
    const struct {
        const char* why;
        std::function<void()> select;
        const char* expected; // as other programs read it: UTF-8, LF line ends
    } rows[] = {
        {"a drag inside half-width katakana goes to the nearer boundaries",
         [&] { Drag(At(0, "漢字とｶ", "ﾀ", 0.3), At(0, "漢字とｶﾀｶ", "ﾅ", 0.7)); }, "ﾀｶﾅ"},
        {"a drag from inside an emoji to a line below",
         [&] { Drag(At(1, "引用 ", "😀", 0.6), At(2, "𠮷", "野", 0.4)); }, " 絵文字\n𠮷"},
        {"a drag back over a four-byte kanji", [&] { Drag(At(2, "𠮷野", "家", 0.6), At(2, "", "𠮷", 0.4)); },
         "𠮷野家"},
        {"a double-click on half-width katakana", [&] { DoubleClick(At(0, "漢字とｶﾀ", "ｶ", 0.5), m_nTime); },
         "ｶﾀｶﾅ"},
        {"a double-click takes a four-byte kanji into its word",
         [&] { DoubleClick(At(2, "𠮷", "野", 0.5), m_nTime); }, "𠮷野家"},
        {"Shift+Right over an emoji",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(1, "引用 "));
             Key(Qt::Key_Right);
         },
         "😀"},
        {"Shift+End, then Shift+Left over a kanji",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(2, "𠮷"));
             Key(Qt::Key_End);
             Key(Qt::Key_Left);
         },
         "野家の牛"},
        {"Shift+Down keeps the caret's place across lines of other characters",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(0, "漢字"));
             Key(Qt::Key_Down);
         },
         "とｶﾀｶﾅ and\n引用"},
        {"Shift+Up from after the emoji",
         [&] {
             QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(2, "𠮷野家の"));
             Key(Qt::Key_Up);
         },
         "絵文字\n𠮷野家の"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        m_pView->ClearSelection();
        m_nTime += 100000;
        row.select();
        ASSERT_TRUE(Send(ID_EDIT_COPY));
        EXPECT_EQ(UnicodeOnClipboard().toStdString(), row.expected);
    }
}

TEST_F(SelectionTest, CutIsGreyedWhileThereIsASelection) {
    EXPECT_TRUE(IsEnabled(ID_EDIT_CUT));
    Drag(At(0, "a"), At(0, "abc"));
    ASSERT_TRUE(m_pView->HasSelection());
    EXPECT_FALSE(IsEnabled(ID_EDIT_CUT));
    EXPECT_TRUE(IsEnabled(ID_EDIT_COPY));
    // A click that only places the caret leaves nothing selected.
    QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, At(0, "a"));
    EXPECT_TRUE(m_pView->HasCaret());
    EXPECT_FALSE(m_pView->HasSelection());
    EXPECT_TRUE(IsEnabled(ID_EDIT_CUT));
    // The tool bar's button follows once the button is up.
    Drag(At(0, "a"), At(0, "abc"));
    ProcessEvents(20);
    EXPECT_FALSE(MainFrame()->GetCommandAction(ID_EDIT_CUT)->isEnabled());
}

TEST_F(SelectionTest, SwitchingTheListOrChangingTheListsClearsIt) {
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, m_pView);
    Activate(m_pView);
    Drag(At(0, "a"), At(0, "abc"));
    pSecond->SetSelection({0, 0}, {1, 2});
    ASSERT_TRUE(m_pView->HasSelection());
    // This view switches its list and loses its selection; the other view keeps its own.
    ASSERT_TRUE(Send(ID_VIEW_CONVERTED));
    EXPECT_FALSE(m_pView->HasCaret());
    EXPECT_TRUE(pSecond->HasSelection());
    // A command that changes the lists clears every view's selection.
    m_pView->SetSelection({0, 0}, {0, 3});
    ASSERT_TRUE(Send(ID_DATA_JIS2SJIS));
    EXPECT_FALSE(m_pView->HasCaret());
    EXPECT_FALSE(pSecond->HasCaret());
}

TEST_F(SelectionTest, DrawnInTheDesktopsHighlightColours) {
    const QRgb highlight = QColor(QApplication::palette().color(QPalette::Active, QPalette::Highlight)).rgb();
    auto highlighted = [&](const QImage& image, int nLine) {
        int n = 0;
        for (int y = 1 + nLine * Pitch(); y < 1 + (nLine + 1) * Pitch(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF);
        return n;
    };
    EXPECT_EQ(highlighted(Render(m_pView), 0), 0);
    Drag(At(0, "a"), At(1, "> q"));
    const QImage image = Render(m_pView);
    EXPECT_GT(highlighted(image, 0), 50);
    EXPECT_GT(highlighted(image, 1), 20);
    EXPECT_EQ(highlighted(image, 2), 0);
}

// A drag that leaves the window scrolls on while the button is held, and selects on.
TEST_F(SelectionTest, DragBeyondTheWindowScrolls) {
    CExStringList& list = m_pDoc->m_list[0];
    list.RemoveAll();
    for (int i = 0; i < 500; ++i)
        list.AddTail(CString("line " + std::to_string(i) + "\r\n"));
    m_pDoc->UpdateAllViews(nullptr);
    ProcessEvents(20);
    QTest::mousePress(m_pViewport, Qt::LeftButton, {}, At(0, "li"));
    QTest::mouseMove(m_pViewport, QPoint(20, m_pViewport->height() + 30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pView->GetScrollPosition().y > 5 * Pitch(); }, 10000));
    QTest::mouseRelease(m_pViewport, Qt::LeftButton, {}, QPoint(20, m_pViewport->height() + 30));
    const int nScrolled = m_pView->GetScrollPosition().y;
    ProcessEvents(200);
    EXPECT_EQ(m_pView->GetScrollPosition().y, nScrolled); // it stopped with the button
    EXPECT_GT(m_pView->GetCaret().nLine, m_pViewport->height() / Pitch());
    EXPECT_EQ(m_pView->GetAnchor(), (CVuxView::CTextPos{0, 2}));
}

// A line longer than a paint draws in pieces is selected, drawn and copied as a whole.
TEST_F(SelectionTest, LongLine) {
    std::string longLine;
    for (int i = 0; longLine.size() < 20000; ++i)
        longLine += Sjis("あ") + std::to_string(i) + " ";
    SetLines(m_pDoc, 0, {longLine + "\r\n", "next\r\n"});
    ProcessEvents(20);
    m_pView->ScrollToPosition(CPoint(m_pView->m_nTotalWidth / 2, 0));
    // A click in the middle of the line, then Shift+Home: everything before the click.
    QTest::mouseClick(m_pViewport, Qt::LeftButton, {}, QPoint(m_pViewport->width() / 2, 1 + Pitch() / 2));
    const CVuxView::CTextPos caret = m_pView->GetCaret();
    ASSERT_GT(caret.nOffset, 2048);
    Key(Qt::Key_Home);
    EXPECT_EQ(Copied(), longLine.substr(0, static_cast<size_t>(caret.nOffset)));
    ASSERT_TRUE(Send(ID_EDIT_SELECT_ALL_TEXT));
    EXPECT_EQ(Copied(), longLine + "\r\nnext\r\n");
}
