/*
 * A modal about box that centres itself on the desktop, copies the profile's home page address
 * into its blank line and passes the author button to OpenAuthorHomePage.
 */
#include "AboutDlg.h"

#include "AuthorPage.h"
#include "ProfileKeys.h"
#include "Resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_BN_CLICKED(IDC_AUTHOR, OnAuthorButton)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NOTE, m_note);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // In the middle of the screen, wherever the main window stands.
    CenterWindow(CWnd::GetDesktopWindow());
    // The dialog template leaves IDC_HOMEPAGE empty; this is the only place it gets text.
    SetDlgItemText(IDC_HOMEPAGE, VuxProfile::GetString(VuxProfile::AuthorPage).GetString());
    return TRUE;
}

void CAboutDlg::OnAuthorButton() {
    OpenAuthorHomePage();
}
