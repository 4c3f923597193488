#include "VuxApp.h"

#include "AboutDlg.h"
#include "MainFrm.h"
#include "Resource.h"
#include "VuxDoc.h"
#include "VuxResources.h"
#include "VuxView.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The welcome lines in Shift_JIS: "デコードしたいデータをCut＆Pasteで貼り付けてね",
// "細かい設定はツールメニューのオプションで指定して", "しかしなんですなぁ(*>*;)☆＼(--;".
// "＆" and "＼" are the full-width characters 0x81 0x95 and 0x81 0x5F.
static const char* const s_welcomeLines[] = {
    "\x83\x66\x83\x52\x81\x5b\x83\x68\x82\xb5\x82\xbd\x82\xa2\x83\x66\x81\x5b\x83\x5e\x82\xf0"
    "Cut\x81\x95Paste\x82\xc5\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xc4\x82\xcb",
    "\x8d\xd7\x82\xa9\x82\xa2\x90\xdd\x92\xe8\x82\xcd\x83\x63\x81\x5b\x83\x8b\x83\x81\x83\x6a"
    "\x83\x85\x81\x5b\x82\xcc\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x82\xc5\x8e\x77\x92\xe8"
    "\x82\xb5\x82\xc4",
    "\x82\xb5\x82\xa9\x82\xb5\x82\xc8\x82\xf1\x82\xc5\x82\xb7\x82\xc8\x82\x9f(*>*;)\x81\x99\x81\x5f(--;",
};

CVuxApp theApp;

BEGIN_MESSAGE_MAP(CVuxApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpIndex)
END_MESSAGE_MAP()

// No application name: the title comes from the string table. Runs before any Qt object exists.
CVuxApp::CVuxApp() {
    m_pszExeName = "vux"; // the profile is $XDG_CONFIG_HOME/vux/vux.ini, whatever the file is called
    AfxSetResources(&VuxResources());
    m_pszHelpFilePath = ":/vux/help.html"; // what Vux does, the two lists, the data commands, the settings
#if defined(__GLIBC__)
    // A paste keeps its lines in blocks of a few hundred kilobytes, filled by several threads at
    // once. Taken as a mapping each, every block would stall the other threads' page faults while
    // the process's address space changes; from the heap they do not. RemoveAll gives the heap's
    // free memory back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

CVuxApp::~CVuxApp() = default;

BOOL CVuxApp::InitInstance() {
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings(4);

    AddDocTemplate(new CMultiDocTemplate(IDR_VUXTYPE, RUNTIME_CLASS(CVuxDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(CVuxView)));
    // Nothing may change a document's lists while a loop walks them with the pump running.
    AfxSetListChangingCommands({ID_EDIT_PASTE, ID_EDIT_CUT, ID_DATA_JIS2SJIS, ID_DATA_EUC2SJIS,
                                ID_DATA_RESTORE_ESC, ID_DATA_REDECODE_QP, ID_DATA_REDECODE_URL,
                                ID_DATA_DECODE_MAIL, ID_DATA_DECODE_CANDIDATES});

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pMainFrame;
        return FALSE;
    }
    pMainFrame->DragAcceptFiles(); // files dropped on the window open as Open opens them
    pMainFrame->ShowWindow(m_nCmdShow);
    pMainFrame->UpdateWindow();
    m_pMainWnd = pMainFrame;

    for (const char* pszLine : s_welcomeLines)
        m_welcome.AddTail(pszLine);
    CVuxView::SetWelcomeLines(&m_welcome);

    OnFileNew();
    return TRUE;
}

void CVuxApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
