// CDialog: a modal dialog built from a dialog-unit template, with data exchange for radio groups
// and check boxes, button handlers in the message map, Enter = default button, Escape = Cancel,
// centred on the screen, and the dialog colours of CWinApp::SetDialogBkColor.
#pragma once

#include "Wnd.h"

#include <memory>
#include <vector>

class QColor;
class QDialog;
class QFont;
class QPainter;
class QRect;
class QWidget;

class CDialog;
class CDC;
class CFont;

// What an owner-drawn control asks its dialog to draw: item itemID (-1 for an OwnerDraw control,
// which is one item) in rcItem of pDC; itemState holds ODS_SELECTED and ODS_FOCUS.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;
struct DRAWITEMSTRUCT {
    UINT CtlID;
    int itemID;
    UINT itemState;
    CDC* pDC;
    CRect rcItem;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
// How tall item itemID of an owner-drawn list box is, in pixels (the dialog sets itemHeight).
struct MEASUREITEMSTRUCT {
    UINT CtlID;
    int itemID;
    UINT itemHeight;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// The direction of one data exchange.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate; // TRUE: controls → members; FALSE: members → controls
    CDialog* m_pDlgWnd;
    // Stops the exchange (UpdateData returns FALSE).
    void Fail() { m_bFailed = true; }
    bool m_bFailed = false;
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // nIDTemplate names a CDialogTemplateDef; pParentWnd null means no owner (centred on the screen).
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the dialog, runs OnInitDialog and waits until EndDialog; returns its result (IDOK,
    // IDCANCEL, …), or -1 when the template is missing. A dialog built ahead (BuildAhead) is shown
    // as it is, the focus back on its first tab stop, and only hidden when it ends.
    virtual INT_PTR DoModal();
    // Builds the dialog's window now, hidden, and keeps it until this object goes: a dialog that is
    // shown often then opens without making its controls each time. FALSE when the template is
    // missing.
    BOOL BuildAhead();
    // For a dialog whose owner-drawn items cost much to draw: its owner-drawn controls keep the
    // picture of each item as OnDrawItem drew it, for the item's size and for the states among
    // nStatesDrawn (ODS_SELECTED, ODS_FOCUS) that its drawing depends on, and show that picture
    // again instead of asking OnDrawItem, until ForgetOwnerDrawn. Its list boxes' scroll bars keep
    // their pictures too. Only at whole scale factors (100 %, 200 %): elsewhere everything is drawn
    // each time. Set before the dialog is built; off by default.
    void KeepOwnerDrawn(UINT nStatesDrawn);
    // The dialog's drawing of control nIDCtl's items changed (0: of every owner-drawn control):
    // drops their kept pictures and repaints them.
    void ForgetOwnerDrawn(int nIDCtl = 0);
    // For a dialog built ahead: runs OnInitDialog and draws the hidden window once off screen, as
    // its next showing will draw it, so that the showing finds its layouts made and its kept
    // pictures drawn. Nothing is shown. FALSE when it is not built or is shown.
    BOOL DrawAhead();
    // UpdateData(FALSE), then focus to the first tab stop (TRUE) or where the program put it (FALSE).
    virtual BOOL OnInitDialog();
    // UpdateData(TRUE) and, when it succeeded, EndDialog(IDOK). Runs for the OK button (id 1) and Enter.
    virtual void OnOK();
    // EndDialog(IDCANCEL). Runs for the Cancel button (id 2), Escape and the close box.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Members ↔ controls through DoDataExchange; FALSE when an exchange failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int nResult);

    // The template's font as made on this platform, and the pixels of one dialog unit
    // (horizontal: a quarter of the average character width; vertical: an eighth of the height,
    // both widened so that Japanese text fits).
    const QFont& GetDialogFont() const;
    // The same font as a CFont, for measuring and drawing owner-drawn items (null until built).
    CFont* GetDialogCFont() const { return m_pDialogCFont.get(); }
    static void DialogUnitsForFont(const QFont& font, double* pdPixelsX, double* pdPixelsY);
    // Converts a rectangle from dialog units to pixels.
    void MapDialogRect(LPRECT lpRect) const;

    // Runs a button's handler: the map's ON_BN_CLICKED, else OnOK / OnCancel for IDOK / IDCANCEL.
    void OnButtonClicked(int nID);
    // Runs the map's ON_LBN_SELCHANGE for the list box nID, when it has one.
    void OnListSelChange(int nID);

    // Owner-drawn controls (CtlKind::OwnerDrawList, CtlKind::OwnerDraw) call these to draw and
    // measure their items; by default nothing is drawn and an item is one dialog-font line tall.
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // How the owner-drawn controls draw item nItem (-1 for an OwnerDraw control) of control nIDCtl
    // in rc: its kept picture when KeepOwnerDrawn asked for one (drawn first on clear, a background
    // of colour clear), else OnDrawItem straight into pPainter.
    void DrawOwnerItem(int nIDCtl, int nItem, UINT nState, QPainter* pPainter, const QRect& rc,
                       const QFont& font, const QColor& clear);

    QDialog* GetDialog() const;
    UINT GetTemplateID() const { return m_nIDTemplate; }
    // The ids of the radio group that starts at nIDC (up to the next WS_GROUP control).
    std::vector<int> GetRadioGroup(int nIDC) const;

private:
    struct CKeptPictures; // the owner-drawn items' pictures, when kept
    void Build();
    std::unique_ptr<CKeptPictures> m_pPictures;
    UINT m_nIDTemplate;
    bool m_bKept = false;               // built ahead: DoModal hides the window instead of deleting it
    QWidget* m_pFirstTabStop = nullptr; // of the window built, where the focus starts
    CWnd* m_pParentWnd;
    int m_nResult = IDCANCEL;
    QFont* m_pDialogFont = nullptr;
    std::unique_ptr<CFont> m_pDialogCFont;
    double m_dUnitX = 0.0;
    double m_dUnitY = 0.0;
};

// Static text and buttons bound with DDX_Control.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    void SetCheck(int nCheck);
};

// Binds rControl to the dialog's control nIDC (once, on the first exchange).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A radio group that starts at nIDC (a WS_GROUP radio button) and runs to the next WS_GROUP
// control: storing gives the index of the checked button or -1; loading checks button `value`
// and unchecks the others (none checked when value is outside the group).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate. Loading a value outside 0..2 shows it
// unchecked and sets value to 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
