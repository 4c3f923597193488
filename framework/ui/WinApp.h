// CWinApp: the application object. Its constructor runs before any Qt object exists (a global
// `theApp`), so it touches no widget; AfxWinMain makes the QApplication, calls InitInstance and
// runs the event loop.
#pragma once

#include "CmdTarget.h"
#include "StdIds.h"
#include "WinAppBase.h"

#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CWnd;
class QPrinter;
class QWidget;

class CWinApp : public CWinAppBase, public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // lpszAppName null: the title comes from string AFX_IDS_APP_TITLE. Also installs the
    // time-sliced message pump behind PumpOneMessage.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    // The program's start-up; FALSE ends the program.
    virtual BOOL InitInstance();
    // After the event loop: writes the recent-file list back; returns the exit code.
    virtual int ExitInstance();
    // The event loop, then ExitInstance.
    virtual int Run();

    void AddDocTemplate(CDocTemplate* pTemplate); // owned by the application from then on
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;
    // Opens a file with the first template; adds it to the recent files. Null on failure.
    virtual CDocument* OpenDocumentFile(const char* lpszFileName);

    // The recent-file list of nMaxMRU entries, read from the profile (section "Recent File List",
    // keys File1..FileN). Entries replace the ID_FILE_MRU_FILE1 placeholder in menus.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void AddToRecentFileList(const char* lpszPathName);
    // The entries, most recent first (UTF-8 paths).
    const std::vector<CString>& GetRecentFileList() const { return m_recentFiles; }
    void SaveStdProfileSettings();

    // Background and text colour of dialogs and message boxes.
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0));
    // Gives a dialog or message box those colours.
    void ApplyDialogColors(QWidget* pWidget) const;

    // Asks the main frame to bring the enabled state of every command up to date (after a
    // command, a document change …) once control returns to the event loop, so that a burst of
    // changes costs one update. Nothing without a main frame.
    static void RequestCommandUpdate();
    // Reports std::bad_alloc caught at a command or event with a message box.
    static void ReportOutOfMemory();
    // The printer that print setup configures and printing uses.
    static QPrinter& GetPrinter();

    // Asks about every modified document; FALSE when the user cancelled.
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // Closes the main window (asking to save, waiting for a walk to end) and ends the event loop.
    void CloseMainWindow();

    // Command handlers in CWinApp's map: New, Open, Print setup, Exit, help, recent files.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnHelp();
    void OnHelpIndex();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    const char* m_pszAppName = nullptr; // null: the string-table title
    // The help page that the help commands show: an HTML file or Qt resource (":/app/help.html").
    // Null, or a page that cannot be read: they say that there is no help.
    const char* m_pszHelpFilePath = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CDocTemplate*> m_templates;
    std::vector<CString> m_recentFiles;
    UINT m_nMaxMRU = 0;
    COLORREF m_clrDlgBk = RGB(192, 192, 192);
    COLORREF m_clrDlgText = RGB(0, 0, 0);
    bool m_bDlgColorsSet = false;
};

// AfxGetApp() as a CWinApp, or null when the application object is not one.
CWinApp* AfxGetWinApp();
// The main window (m_pMainWnd) as a frame, or null.
CFrameWnd* AfxGetMainFrame();
// Makes the QApplication, installs the translations, runs InitInstance (returning 1 if it
// fails) and Run.
int AfxWinMain(int argc, char* argv[]);
// Qt's own texts (standard buttons, file, colour and font dialogs) in Japanese, whatever the
// locale, and Japanese number and date formats: the framework's programs are Japanese
// throughout. Needs the QApplication; without Qt's Japanese catalogue its texts stay English.
void AfxInstallTranslations();
