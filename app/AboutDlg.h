// CAboutDlg: the about box. Its author button opens the home page and leaves the box open;
// Enter (OK is the default button) and Escape close it.
#pragma once

#include "Framework.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    CStatic m_note; // the empty static 108

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnAuthorButton();

    DECLARE_MESSAGE_MAP()
};
