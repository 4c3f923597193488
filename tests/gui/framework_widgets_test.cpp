// The window layer's widgets on their own: dialogs from dialog-unit templates with data exchange,
// message boxes, LOGFONT and COLORREF mapping, CDC drawing of code page 932 text, the scroll
// view, and opening web addresses.
#include "Framework.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Template IDs name the two dialogs in Resources(); the IDC values are control IDs that the tests
// fetch through GetDlgItem, by way of Control.
constexpr UINT IDD_OPTIONS = 101;
constexpr int IDC_FIRST = 102;
constexpr int IDC_SECOND = 103;
// Its WS_GROUP style in the template starts a new group, so DDX_Radio on IDC_FIRST counts only
// IDC_FIRST (0) and IDC_SECOND (1).
constexpr int IDC_EXTRA = 104; // a radio button of a second group
constexpr int IDC_PUSH = 105;
constexpr int IDC_CHECK = 110;
constexpr UINT IDD_DRAWN = 120;
constexpr int IDC_ROWS = 121;
constexpr int IDC_PICTURE = 122;

// The tables are built once in a function-local static, so the reference that main hands to
// AfxSetResources stays valid for the whole run. They hold the string behind the message box
// caption and two dialog templates. Each template gives its size in dialog units, and each control
// gives kind, ID, caption, x, y, width, height and styles.
const CResourceTables& Resources() {
    static const CResourceTables tables{
        {{AFX_IDS_APP_TITLE, "Widget Test"}},
        {},
        {},
        {},
        {},
        {{IDD_OPTIONS,
          "Dialog",
          "system",
          10,
          0,
          0,
          185,
          95,
          {
              {CtlKind::DefPushButton, IDOK, "OK", 127, 6, 50, 14, WS_TABSTOP},
              {CtlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 127, 23, 50, 14, WS_TABSTOP},
              {CtlKind::GroupBox, IDC_STATIC, "貼付け後に表示するのは", 5, 5, 115, 35},
              {CtlKind::AutoRadio, IDC_FIRST, "元のデータ", 10, 15, 60, 10, WS_GROUP | WS_TABSTOP},
              {CtlKind::AutoRadio, IDC_SECOND, "変換後データ", 10, 25, 80, 10},
              {CtlKind::AutoRadio, IDC_EXTRA, "別の組", 10, 45, 60, 10, WS_GROUP},
              {CtlKind::PushButton, IDC_PUSH, "フォント", 75, 75, 50, 14, WS_GROUP | WS_TABSTOP},
              {CtlKind::AutoCheckBox, IDC_CHECK, "貼付け時", 135, 60, 45, 10, WS_TABSTOP},
          }},
         {IDD_DRAWN,
          "Drawn",
          "system",
          10,
          0,
          0,
          200,
          100,
          {
              {CtlKind::OwnerDrawList, IDC_ROWS, "", 5, 5, 90, 70, WS_TABSTOP},
              {CtlKind::OwnerDraw, IDC_PICTURE, "", 100, 5, 95, 70},
              {CtlKind::DefPushButton, IDOK, "OK", 145, 80, 50, 14, WS_TABSTOP},
          }}},
    };
    // Both dialog templates come back with their controls in tab order, so OK is the first
    // WS_TABSTOP control of IDD_OPTIONS.
    return tables;
}

// One instance is made in main before any test runs, and the dialog colours that the tests check
// are set on it there.
class CTestApp : public CWinApp {};

// A dialog with the data exchange of a radio group and a check box.
class COptionsDlg : public CDialog {
public:
    // The template ID is the only thing tying this dialog to its layout; an ID with no template
    // makes DoModal return -1.
    COptionsDlg() : CDialog(IDD_OPTIONS) {}
    // Index of the checked radio button in the group that starts at IDC_FIRST; -1 means none.
    int m_nData = 0;
    // Check box state as 0, 1 or 2, with 2 shown as partly checked.
    int m_bCheck = 0;
    int m_nPushes = 0;
    // DoModal blocks, so each test drives the open dialog from this callback and ends it from
    // there.
    std::function<void(COptionsDlg&)> m_onShown; // runs once the dialog is up

protected:
    // The exchange runs both ways. It loads the members into the controls on showing and stores
    // them back on OK, while Escape stores nothing, as the cancelled run shows with m_nData left
    // at 0.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Radio(pDX, IDC_FIRST, m_nData);
        DDX_Check(pDX, IDC_CHECK, m_bCheck);
    }
    // The callback is posted with a zero timer, so it runs from the event loop that DoModal enters
    // after this returns. By then the controls already show the loaded data.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_onShown) QTimer::singleShot(0, [this] { m_onShown(*this); });
        return TRUE;
    }
    // Reached through ON_BN_CLICKED; it only counts, and the dialog stays open.
    void OnPush() { ++m_nPushes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
ON_BN_CLICKED(IDC_PUSH, OnPush)
END_MESSAGE_MAP()

// A dialog whose owner-drawn rows and picture show m_nShade, counting what it draws.
class CDrawnDlg : public CDialog {
public:
    // bKeep chooses whether the dialog keeps its owner-drawn pictures. The test builds one of each
    // kind and compares their pixels.
    explicit CDrawnDlg(bool bKeep) : CDialog(IDD_DRAWN) {
        if (bKeep) KeepOwnerDrawn(ODS_SELECTED);
    }
    // Added into every fill colour and into the picture's text colour, so a new shade changes both
    // rows and picture.
    int m_nShade = 0;
    int m_nSelected = 0;
    // Reset by the test after DrawAhead, so it counts only drawing done while the dialog is shown.
    int m_nDrawn = 0; // OnDrawItem calls
    std::function<void(CDrawnDlg&)> m_onShown;

protected:
    // Binds m_rows to the list control, so OnInitDialog can fill and select through it after the
    // base call has run the exchange.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_ROWS, m_rows); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // A built-ahead dialog keeps its window and the list's rows across runs. Without this
        // check, every run would add the seven rows again.
        if (m_rows.GetCount() == 0)
            for (const char* pszRow : {"one", "two", "three", "four", "five", "six", "seven"})
                m_rows.AddString(pszRow);
        // Set on every run. With 30-pixel rows, row 6 lies below the list's visible height, so
        // selecting it scrolls the list.
        m_rows.SetCurSel(m_nSelected);
        if (m_onShown) QTimer::singleShot(0, [this] { m_onShown(*this); });
        return TRUE;
    }
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override {
        // A fixed height for every row, which makes the scrolled position the same in both
        // dialogs.
        lpMeasureItemStruct->itemHeight = 30;
    }
    // Serves both the list rows and the picture control. The cast to BYTE wraps the shade modulo
    // 256: with m_nShade 60 and itemID 2 it gives 60 + 60 = 120, so the fill is RGB(120, 135,
    // 128). Selected rows are filled dark blue instead.
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        ++m_nDrawn;
        CDC* pDC = lpDrawItemStruct->pDC;
        const CRect rc = lpDrawItemStruct->rcItem;
        const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
        const BYTE shade = static_cast<BYTE>(m_nShade + 20 * (lpDrawItemStruct->itemID + 1));
        pDC->FillSolidRect(&rc, bSelected ? RGB(0, 0, 128) : RGB(shade, 255 - shade, 128));
        // Transparent mode keeps the text from painting a background cell over the fill.
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(nIDCtl == IDC_PICTURE ? RGB(m_nShade, 0, 0) : RGB(255, 255, 255));
        pDC->TextOut(rc.left + 2, rc.top + 2, std::string_view(nIDCtl == IDC_PICTURE ? "picture" : "row"));
    }

private:
    CListBox m_rows;
};

// Gives the Qt widget behind a dialog control, or nullptr when the ID has no control or the widget
// is of another type.
template <typename T> T* Control(CDialog& dlg, int nID) {
    CWnd* pWnd = dlg.GetDlgItem(nID);
    return pWnd ? qobject_cast<T*>(pWnd->GetWidget()) : nullptr;
}

TEST(FrameworkDialog, LayoutInDialogUnitsOfTheFontUsedCentredOnScreen) {
    COptionsDlg dlg;
    dlg.m_onShown = [](COptionsDlg& d) {
        QDialog* pDialog = d.GetDialog();
        double dX = 0, dY = 0;
        // Gives the pixels per horizontal and vertical dialog unit for the dialog's font. Every
        // size and place below is that factor times the template number, within one pixel; for
        // example the dialog is 185 * dX wide.
        CDialog::DialogUnitsForFont(d.GetDialogFont(), &dX, &dY);
        EXPECT_GT(dX, 0.0);
        EXPECT_NEAR(pDialog->width(), 185 * dX, 1.0);
        EXPECT_NEAR(pDialog->height(), 95 * dY, 1.0);
        QPushButton* pOK = Control<QPushButton>(d, IDOK);
        ASSERT_NE(pOK, nullptr);
        EXPECT_NEAR(pOK->x(), 127 * dX, 1.0);
        EXPECT_NEAR(pOK->y(), 6 * dY, 1.0);
        EXPECT_NEAR(pOK->width(), 50 * dX, 1.0);
        EXPECT_TRUE(pOK->isDefault());
        // Japanese captions fit the boxes the template gives them.
        for (int nID : {IDC_FIRST, IDC_SECOND, IDC_CHECK, IDC_PUSH, IDCANCEL}) {
            QWidget* pControl = d.GetDlgItem(nID)->GetWidget();
            // A caption whose preferred width exceeds its control's width would be cut off.
            EXPECT_LE(pControl->sizeHint().width(), pControl->width()) << nID;
        }
        for (QGroupBox* pBox : pDialog->findChildren<QGroupBox*>()) {
            // The 8 pixels leave room for the frame on either side of the title.
            EXPECT_LE(QFontMetrics(pBox->font()).horizontalAdvance(pBox->title()) + 8, pBox->width());
        }
        // Centred on the screen, whatever the main window does.
        QRect screen = pDialog->screen()->availableGeometry();
        EXPECT_NEAR(pDialog->frameGeometry().center().x(), screen.center().x(), 2);
        EXPECT_NEAR(pDialog->frameGeometry().center().y(), screen.center().y(), 2);
        // Dialog colours: grey with black text.
        EXPECT_EQ(pDialog->palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(pDialog->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        // DoModal returns the code given to EndDialog.
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(FrameworkDialog, RadioAndCheckExchange) {
    struct Row {
        int nData;  // loaded into the radio group
        int bCheck; // loaded into the check box
        bool bFirst, bSecond;
        Qt::CheckState check;
        int nDataStored; // after OK without touching anything
        int bCheckStored;
    };
    // Worked cases: 7 matches no button, so nothing is checked and OK stores -1 and 0. 2 would be
    // IDC_EXTRA, but that button starts its own group, so it too checks nothing and stores -1.
    const Row rows[] = {
        {0, 1, true, false, Qt::Checked, 0, 1},
        {1, 0, false, true, Qt::Unchecked, 1, 0},
        {-1, 2, false, false, Qt::PartiallyChecked, -1, 2},
        {7, 7, false, false, Qt::Unchecked, -1, 0},  // out of range: nothing checked, stored as -1 and 0
        {2, -1, false, false, Qt::Unchecked, -1, 0}, // 2 would be the next group's button
    };
    for (const Row& row : rows) {
        COptionsDlg dlg;
        dlg.m_nData = row.nData;
        dlg.m_bCheck = row.bCheck;
        // Capturing row by reference is sound because the loop's row outlives DoModal.
        dlg.m_onShown = [&row](COptionsDlg& d) {
            EXPECT_EQ(Control<QRadioButton>(d, IDC_FIRST)->isChecked(), row.bFirst) << row.nData;
            EXPECT_EQ(Control<QRadioButton>(d, IDC_SECOND)->isChecked(), row.bSecond) << row.nData;
            EXPECT_FALSE(Control<QRadioButton>(d, IDC_EXTRA)->isChecked()) << row.nData;
            EXPECT_EQ(Control<QCheckBox>(d, IDC_CHECK)->checkState(), row.check) << row.bCheck;
            // Enter presses the default button, OK.
            QTest::keyClick(d.GetDialog(), Qt::Key_Return);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nData, row.nDataStored) << row.nData;
        EXPECT_EQ(dlg.m_bCheck, row.bCheckStored) << row.bCheck;
    }
}

TEST(FrameworkDialog, UserChoiceStoredOnOkAndEscapeCancels) {
    COptionsDlg dlg;
    dlg.m_nData = 0;
    dlg.m_onShown = [](COptionsDlg& d) {
        // Auto radio buttons of one group uncheck each other, so checking IDC_SECOND clears
        // IDC_FIRST; OK then stores 1.
        QTest::mouseClick(Control<QRadioButton>(d, IDC_SECOND), Qt::LeftButton);
        EXPECT_FALSE(Control<QRadioButton>(d, IDC_FIRST)->isChecked());
        QTest::mouseClick(Control<QPushButton>(d, IDC_PUSH), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(d, IDC_PUSH), Qt::LeftButton);
        EXPECT_TRUE(d.GetDialog()->isVisible()); // a button handler leaves the dialog open
        QTest::mouseClick(Control<QPushButton>(d, IDOK), Qt::LeftButton);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nData, 1);
    EXPECT_EQ(dlg.m_nPushes, 2);

    COptionsDlg cancelled;
    cancelled.m_onShown = [](COptionsDlg& d) {
        QTest::mouseClick(Control<QRadioButton>(d, IDC_SECOND), Qt::LeftButton);
        QTest::keyClick(d.GetDialog(), Qt::Key_Escape);
    };
    // Escape ends the dialog without the storing exchange, so the click on IDC_SECOND is lost.
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_nData, 0);
}

// A dialog built ahead keeps its one window, hidden, across runs: each run exchanges the data anew
// and starts with the focus on the first tab stop; the window goes with the object.
TEST(FrameworkDialog, BuiltAheadKeepsItsWindowAcrossRuns) {
    // A QPointer turns null once its QDialog is deleted, which is how the test sees the window go
    // with the object.
    QPointer<QDialog> pWindow;
    {
        COptionsDlg dlg;
        // Builds the window without showing it; DoModal then reuses this window instead of making
        // one.
        ASSERT_TRUE(dlg.BuildAhead());
        pWindow = dlg.GetDialog();
        ASSERT_FALSE(pWindow.isNull());
        EXPECT_FALSE(pWindow->isVisible());
        // Two runs, with 1 and then 0, prove that the radio group is loaded anew each time.
        for (const int nData : {1, 0}) {
            dlg.m_nData = nData;
            dlg.m_onShown = [&](COptionsDlg& d) {
                EXPECT_EQ(d.GetDialog(), pWindow.data());
                EXPECT_EQ(Control<QRadioButton>(d, IDC_FIRST)->isChecked(), nData == 0);
                // OK is the first tab stop in the template.
                EXPECT_EQ(d.GetDialog()->focusWidget(), Control<QPushButton>(d, IDOK)) << nData;
                // Moving the focus off OK proves that the next run puts it back.
                QTest::keyClick(d.GetDialog()->focusWidget(), Qt::Key_Tab); // the next run starts on OK again
                QTest::keyClick(d.GetDialog(), Qt::Key_Escape);
            };
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            EXPECT_EQ(dlg.GetDialog(), pWindow.data());
            EXPECT_FALSE(pWindow->isVisible());
        }
    }
    EXPECT_TRUE(pWindow.isNull());
}

// A dialog that keeps its owner-drawn pictures shows the same pixels as one that draws each time:
// drawn ahead, its showing asks for no drawing at all; after ForgetOwnerDrawn it shows the
// dialog's new drawing, not the pictures of the old one.
TEST(FrameworkDialog, KeptOwnerDrawnPicturesShowWhatTheDialogDraws) {
    CDrawnDlg kept(true), drawn(false);
    ASSERT_TRUE(kept.BuildAhead());
    ASSERT_TRUE(drawn.BuildAhead());
    // Grabs what the dialog shows on screen. processEvents lets pending paints finish before the
    // grab. The image is captured by reference and stays valid because DoModal returns before the
    // lambda does.
    const auto shown = [](CDrawnDlg& dlg) {
        QImage image;
        dlg.m_onShown = [&](CDrawnDlg& d) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d.GetDialog()));
            QApplication::processEvents();
            image = d.GetDialog()->grab().toImage();
            d.EndDialog(IDCANCEL);
        };
        dlg.DoModal();
        return image;
    };
    for (const int nShade : {0, 60}) {
        for (CDrawnDlg* pDlg : {&kept, &drawn}) {
            pDlg->m_nShade = nShade;
            // Row 1 in the first round; row 6 in the second, which scrolls the list.
            pDlg->m_nSelected = nShade == 0 ? 1 : 6; // the last row: the list scrolls
        }
        // Drops the pictures drawn at shade 0, so the second round must show the drawing at shade
        // 60.
        if (nShade != 0) kept.ForgetOwnerDrawn();
        ASSERT_TRUE(kept.DrawAhead());
        kept.m_nDrawn = 0;
        const QImage keptImage = shown(kept);
        // Drawn again at a scale of 150 % and the like, where pictures are not kept.
        const qreal dRatio = kept.GetDialog()->devicePixelRatioF();
        // Only at a whole device pixel ratio is no drawing expected; at fractional ratios the kept
        // dialog draws again.
        if (dRatio == std::floor(dRatio)) EXPECT_EQ(kept.m_nDrawn, 0) << nShade;
        const QImage drawnImage = shown(drawn);
        EXPECT_GT(drawn.m_nDrawn, 0);
        ASSERT_FALSE(keptImage.isNull());
        // Pixel-for-pixel equality between the kept dialog and the one that draws each time.
        EXPECT_TRUE(keptImage == drawnImage) << nShade;
    }
}

TEST(FrameworkDialog, MissingTemplateGivesMinusOne) {
    CDialog dlg(9999);
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(FrameworkMessageBox, ButtonSetsAnswersAndCaption) {
    struct Row {
        UINT nType;
        QStringList buttons;               // standard buttons offered
        // NoButton here means the test presses Escape, which must answer IDCANCEL.
        QMessageBox::StandardButton press; // NoButton: Escape
        int nResult;
    };
    const Row rows[] = {
        {MB_OK, {"OK"}, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {"OK", "Cancel"}, QMessageBox::Cancel, IDCANCEL},
        {MB_OKCANCEL, {"OK", "Cancel"}, QMessageBox::NoButton, IDCANCEL},
        {MB_YESNOCANCEL, {"Yes", "No", "Cancel"}, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL, {"Yes", "No", "Cancel"}, QMessageBox::NoButton, IDCANCEL},
        {MB_YESNO, {"Yes", "No"}, QMessageBox::Yes, IDYES},
    };
    for (const Row& row : rows) {
        QStringList offered;
        QString caption, text, background;
        // Posted before AfxMessageBox starts its modal loop, so it runs while the box is the
        // active modal widget. A failed ASSERT here leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            caption = pBox->windowTitle();
            text = pBox->text();
            background = pBox->palette().color(QPalette::Window).name();
            for (QAbstractButton* pButton : pBox->buttons())
                offered << pBox->button(pBox->standardButton(pButton))->text().remove('&');
            if (row.press == QMessageBox::NoButton)
                QTest::keyClick(pBox, Qt::Key_Escape);
            else
                pBox->button(row.press)->click();
        });
        EXPECT_EQ(AfxMessageBox("現在のデータが消えますが", row.nType), row.nResult) << row.nType;
        // The caption is the AFX_IDS_APP_TITLE string from Resources().
        EXPECT_EQ(caption, "Widget Test");
        EXPECT_EQ(text, QString::fromUtf8("現在のデータが消えますが"));
        // 192 is 0xc0; the grey comes from SetDialogBkColor in main.
        EXPECT_EQ(background, "#c0c0c0");
        // Both lists are sorted, so only the set of buttons is compared, not their order.
        offered.sort();
        QStringList expected = row.buttons;
        expected.sort();
        EXPECT_EQ(offered, expected) << row.nType;
    }
}

TEST(FrameworkFont, LogFontMapping) {
    LOGFONT lf{};
    // A negative height is the character height in pixels, so -13 gives pixelSize 13.
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strcpy(lf.lfFaceName, "FixedSys");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    const QFont& q = font.GetQFont();
    EXPECT_EQ(q.pixelSize(), 13);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    // A face that is not installed: a monospace font that has Japanese glyphs draws it, and the
    // stored description keeps the name.
    EXPECT_NE(q.family(), "FixedSys");
    // U+3042 is a hiragana letter. inFont shows that the substitute font covers Japanese.
    EXPECT_TRUE(QFontMetrics(q).inFont(QChar(0x3042)));
    QFontMetrics fm(q);
    // Equal advances for 'i' and 'W' show a fixed-pitch font.
    EXPECT_EQ(fm.horizontalAdvance(QChar('i')), fm.horizontalAdvance(QChar('W')));
    LOGFONT kept{};
    ASSERT_TRUE(font.GetLogFont(&kept));
    EXPECT_STREQ(kept.lfFaceName, "FixedSys");

    // A positive height is the cell height.
    lf.lfHeight = 20;
    lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = 0;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // A positive height is the whole cell, so the font's line height may come out somewhat below
    // 20 but never above it.
    int nCell = QFontMetrics(font.GetQFont()).height();
    EXPECT_LE(nCell, 20);
    EXPECT_GE(nCell, 17);

    // A height no screen font can have is refused and the font stays as it was.
    lf.lfHeight = -100000;
    // A refused height leaves the previous font, so GetLogFont still reports 20.
    EXPECT_FALSE(font.CreateFontIndirect(&lf));
    ASSERT_TRUE(font.GetLogFont(&kept));
    EXPECT_EQ(kept.lfHeight, 20);
}

TEST(FrameworkFont, QFontToLogFontGivesPixelHeightAndCutsTheFace) {
    QFont q(QStringLiteral("IPAGothic"));
    q.setPixelSize(15);
    q.setWeight(QFont::Bold);
    q.setItalic(true);
    LOGFONT base{};
    base.lfCharSet = SHIFTJIS_CHARSET;
    base.lfQuality = 1;
    // Fields that a QFont has no value for, here charset and quality, are taken from base.
    LOGFONT lf = QFontToLogFont(q, &base);
    EXPECT_EQ(lf.lfHeight, -15);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(lf.lfQuality, 1);
    EXPECT_STREQ(lf.lfFaceName, "IPAGothic");

    // Eleven three-byte characters do not fit in 31 bytes: ten do, and nothing is split.
    q.setFamily(QString::fromUtf8("あいうえおかきくけこさ"));
    lf = QFontToLogFont(q);
    EXPECT_EQ(std::string(lf.lfFaceName), "あいうえおかきくけこ");
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
}

TEST(FrameworkDraw, ColorrefMapping) {
    EXPECT_EQ(ColorrefToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(QColorToColorref(QColor(255, 0, 128)), RGB(255, 0, 128));
    // A COLORREF keeps red in the low byte and blue in bits 16 to 23. 16711680 is 0xFF0000, so
    // only blue is 255.
    EXPECT_EQ(ColorrefToQColor(16711680), QColor(0, 0, 255));
}

TEST(FrameworkDraw, TextOutDrawsOpaqueCellsAtTheViewportOrigin) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    CDC dc(&painter, &font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetTextColor(RGB(255, 0, 0));
    // The viewport origin shifts logical to device coordinates: logical (15, 110) plus (-5, -100)
    // is device (10, 10).
    dc.SetViewportOrg(-5, -100);
    // "  " in logical (15, 110) lands at device (10, 10): a blue cell and nothing around it.
    ASSERT_TRUE(dc.TextOut(15, 110, "  ", 2));
    CSize extent = dc.GetTextExtent("  ", 2);
    painter.end();
    EXPECT_EQ(extent.cy, tm.tmHeight);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 255));
    // These checks find the two opposite corners of the cell blue and the pixels just left, below
    // and right of it white, so the opaque fill covers exactly extent.cx by tmHeight.
    EXPECT_EQ(image.pixelColor(10 + extent.cx - 1, 10 + tm.tmHeight - 1), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(9, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 10 + tm.tmHeight), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10 + extent.cx, 10), QColor(Qt::white));
}

// A memory device context measures a font as a paint on an image of the screen's kind does; before
// it has a device it measures nothing.
TEST(FrameworkDraw, MemoryDeviceContextMeasuresAsAPaint) {
    LOGFONT lf{};
    lf.lfHeight = -14;
    std::strcpy(lf.lfFaceName, "IPAGothic");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));

    CDC memory;
    TEXTMETRIC tm{};
    // With no device yet, metrics fail and extents come back as an empty size.
    EXPECT_FALSE(memory.GetTextMetrics(&tm));
    EXPECT_EQ(memory.GetTextExtent("ab", 2), CSize());
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    // A second CreateCompatibleDC is refused.
    EXPECT_FALSE(memory.CreateCompatibleDC(nullptr)); // it has its device already
    memory.SelectObject(&font);
    ASSERT_TRUE(memory.GetTextMetrics(&tm));

    QImage image(100, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC paint(&painter);
    paint.SelectObject(&font);
    TEXTMETRIC painted{};
    ASSERT_TRUE(paint.GetTextMetrics(&painted));
    EXPECT_EQ(tm.tmHeight, painted.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, painted.tmAveCharWidth);
    EXPECT_GT(tm.tmHeight, 0);
    // The same bytes must measure alike in the memory context and in the paint on an image.
    EXPECT_EQ(memory.GetTextExtent("\x82\xa0xy", 4), paint.GetTextExtent("\x82\xa0xy", 4));
}

TEST(FrameworkDraw, Cp932IsDecodedAndUndecodableBytesShowAsReplacement) {
    EXPECT_EQ(AfxDecodeCp932("A\x82\xa0\x81\x5f"), QString::fromUtf8("Aあ＼"));
    // A lone 0x80 byte decodes to U+FFFD, and the byte after it still decodes.
    EXPECT_EQ(AfxDecodeCp932(std::string_view("\x80"
                                              "b",
                                              2)),
              QString::fromUtf8("\xEF\xBF\xBD"
                                "b"));
    // A character with no code page 932 form is encoded as '?'.
    EXPECT_EQ(AfxEncodeCp932(QString::fromUtf8("あ\xF0\x9F\x98\x80")), "\x82\xa0?");
    QImage image(100, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(&painter);
    // An undecodable byte is measured as the width of the replacement character that is drawn for
    // it.
    EXPECT_EQ(dc.GetTextExtent("\x80", 1).cx,
              QFontMetrics(dc.GetCurrentQFont()).horizontalAdvance(QChar(0xFFFD)));
}

// A scroll view on its own, recording what its paints see.
class CProbeView : public CScrollView {
public:
    std::vector<std::string> m_events;
    CPoint m_ptDrawOrigin;
    CPoint m_ptEraseOrigin;
    CPoint m_ptRButton;
    void OnDraw(CDC* pDC) override {
        m_events.push_back("draw");
        // Records the origin that OnDraw receives, which the test expects to be shifted by the
        // scroll position.
        m_ptDrawOrigin = pDC->GetViewportOrg();
    }

protected:
    BOOL OnEraseBkgnd(CDC* pDC) {
        m_events.push_back("erase");
        // Records the origin that erasing receives, which the test expects to be the device origin
        // (0, 0) whatever the scroll position.
        m_ptEraseOrigin = pDC->GetViewportOrg();
        return TRUE;
    }
    void OnRButtonUp(UINT, CPoint point) {
        m_events.push_back("rbutton");
        // The click point, which the test expects in the viewport's own coordinates.
        m_ptRButton = point;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeView, CScrollView)
ON_WM_ERASEBKGND()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

TEST(FrameworkScrollView, ExtentPositionAndPreparedOrigin) {
    CProbeView view;
    view.Create(nullptr, nullptr);
    QAbstractScrollArea* pArea = view.GetScrollArea();
    pArea->resize(200, 100);
    pArea->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pArea));

    view.SetScrollSizes(MM_TEXT, CSize(1000, 5000));
    QScrollBar* pV = pArea->verticalScrollBar();
    EXPECT_EQ(pV->maximum(), 5000 - pArea->viewport()->height());
    // With only an extent given, the steps are derived: a page is 5000 / 10 = 500 and a line is
    // 500 / 10 = 50.
    EXPECT_EQ(pV->pageStep(), 500);  // a tenth of the extent
    EXPECT_EQ(pV->singleStep(), 50); // a tenth of a page
    view.ScrollToPosition(CPoint(30, 300));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(30, 300));

    view.m_events.clear();
    // repaint paints at once, so the erase and draw calls are in m_events before the next line.
    pArea->viewport()->repaint();
    EXPECT_EQ(view.m_events, (std::vector<std::string>{"erase", "draw"}));
    EXPECT_EQ(view.m_ptEraseOrigin, CPoint(0, 0));
    // The scroll position (30, 300) becomes the viewport origin (-30, -300), so OnDraw can draw in
    // document coordinates.
    EXPECT_EQ(view.m_ptDrawOrigin, CPoint(-30, -300));

    // An extent that fits needs no scrolling and resets the position.
    view.SetScrollSizes(MM_TEXT, CSize(0, 0));
    EXPECT_EQ(pV->maximum(), 0);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));

    view.m_events.clear();
    QTest::mouseClick(pArea->viewport(), Qt::RightButton, {}, QPoint(12, 34));
    EXPECT_EQ(view.m_events, std::vector<std::string>{"rbutton"});
    EXPECT_EQ(view.m_ptRButton, CPoint(12, 34));
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    // QDesktopServices calls this slot by its name with the QUrl it would open.
    void open(const QUrl& url) { urls << url.toString(); }
};

TEST(FrameworkShell, OnlyHttpAndHttpsAddressesAreOpened) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    // file and ftp are caught too, so a wrongly forwarded address would show up in urls.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("ftp", &catcher, "open");
    EXPECT_TRUE(AfxOpenWebAddress("https://example.org/page"));
    EXPECT_TRUE(AfxOpenWebAddress("HTTP://example.org/"));
    for (const char* pszBad :
         {"file:///etc/passwd", "ftp://example.org/", "javascript:alert(1)", "example.org", "https://", ""}) {
        EXPECT_FALSE(AfxOpenWebAddress(pszBad)) << pszBad;
    }
    EXPECT_FALSE(AfxOpenWebAddress(nullptr));
    // Only the two accepted addresses arrive. QUrl writes the scheme in lower case, so the
    // upper-case HTTP address arrives as http.
    EXPECT_EQ(catcher.urls, (QStringList{"https://example.org/page", "http://example.org/"}));
    // The URL handlers are global to the application, so they are removed before the test ends.
    for (const char* pszScheme : {"http", "https", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(pszScheme);
}

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the environment already names one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Resources are installed before the app object and before any test opens a dialog or message
    // box.
    AfxSetResources(&Resources());
    CTestApp app;
    app.SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    int nResult = RUN_ALL_TESTS();
    // Deletes widgets whose deletion was deferred, while the QApplication still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return nResult;
}

#include "framework_widgets_test.moc"
