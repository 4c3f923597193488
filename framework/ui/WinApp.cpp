/*
 * Implements the application object on top of Qt. AfxWinMain creates a QApplication that turns
 * std::bad_alloc escaping an event handler into a message box and installs Japanese translations.
 * It then runs InitInstance and Run (the event loop, then ExitInstance), and finally closes
 * documents and deletes the main window while Qt still exists. CWinApp owns the document templates
 * and opens files through the first one. It keeps a recent-file list limited to the MRU command
 * range and stored in the profile, and supplies the standard file, print-setup, exit and help
 * commands along with one shared printer.
 */
#include "WinApp.h"

#include "Dc.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FrameWnd.h"
#include "HelpWindow.h"
#include "MsgBox.h"
#include "Resources.h"
#include "Shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPalette>
#include <QPointer>
#include <QPrinter>
#include <QTranslator>

#include <algorithm>
#include <csignal>
#include <memory>
#include <new>
#include <string>

namespace {
constexpr const char* kRecentSection = "Recent File List";

// Catches what a Qt event handler lets out: out of memory is reported, not fatal.
class CAfxApplication : public QApplication {
public:
    CAfxApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    // After the report the event counts as unhandled and the event loop goes on.
    bool notify(QObject* pReceiver, QEvent* pEvent) override {
        try {
            return QApplication::notify(pReceiver, pEvent);
        } catch (const std::bad_alloc&) {
            CWinApp::ReportOutOfMemory();
            return false;
        }
    }
};

CString ToCString(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    return CString(utf8.constData(), static_cast<int>(utf8.size()));
}
} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnUpdateRecentFileMenu)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName) : m_pszAppName(lpszAppName) {
    AfxInstallMessagePump();
    // Saving into a FIFO whose reader went away is a failed save to report, not the program's end.
    std::signal(SIGPIPE, SIG_IGN);
}

// Deletes the templates that AddDocTemplate took ownership of.
CWinApp::~CWinApp() {
    for (CDocTemplate* p : m_templates)
        delete p;
}

CWinApp* AfxGetWinApp() {
    return dynamic_cast<CWinApp*>(AfxGetApp());
}

CWnd* AfxGetMainWnd() {
    CWinApp* pApp = AfxGetWinApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

// A single printer is created on first use and kept for the program's life, so page setup,
// printing and preview all share its settings.
QPrinter& CWinApp::GetPrinter() {
    static QPrinter s_printer;
    return s_printer;
}

CFrameWnd* AfxGetMainFrame() {
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

void CWinApp::RequestCommandUpdate() {
    if (CFrameWnd* pFrame = AfxGetMainFrame()) pFrame->RequestCommandUpdate();
}

void CWinApp::ReportOutOfMemory() {
    // The resource string is a QString; AfxMessageBox takes UTF-8 bytes.
    QByteArray text = AfxLoadString(AFX_IDP_FAILED_MEMORY_ALLOC).toUtf8();
    AfxMessageBox(text.constData(), MB_OK | MB_ICONSTOP);
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    // The list is written back only when LoadStdProfileSettings enabled one, so a program without
    // a recent-file list leaves the profile untouched.
    if (CFrameWnd* pFrame = AfxGetMainFrame()) pFrame->SaveFramePlacement();
    if (m_nMaxMRU > 0) SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run() {
    int nCode = QApplication::instance() ? QApplication::exec() : 0;
    int nExit = ExitInstance();
    // A nonzero code from the event loop wins over ExitInstance's. Without a QApplication there is
    // no loop, and ExitInstance's code is used.
    return nCode ? nCode : nExit;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate) m_templates.push_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    // A position holds index+1 so that null can mark the end. With three templates: first gives 1;
    // next(1) returns [0] and sets 2; next(3) returns [2] and sets null. A position that was never
    // issued makes at() throw std::out_of_range.
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const {
    auto index = reinterpret_cast<std::uintptr_t>(rPosition) - 1;
    CDocTemplate* p = m_templates.at(index);
    rPosition = index + 1 < m_templates.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
    return p;
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
    if (m_templates.empty()) return nullptr;
    return m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // The count is capped at the number of ids from ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE4. Empty
    // keys are skipped, so later entries move up and the list can be shorter than the cap.
    m_nMaxMRU = std::min<UINT>(nMaxMRU, ID_FILE_MRU_FILE4 - ID_FILE_MRU_FILE1 + 1);
    m_recentFiles.clear();
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        std::string key = "File" + std::to_string(i);
        CString path = GetProfileString(kRecentSection, key.c_str(), "");
        if (!path.IsEmpty()) m_recentFiles.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(const char* lpszPathName) {
    if (m_nMaxMRU == 0 || !lpszPathName || !*lpszPathName) return;
    // Converting to an absolute path makes the same file named relatively match the stored entry.
    // Example with a cap of 4: [a,b,c,d] plus c gives [c,a,b,d], and plus e gives [e,a,b,c].
    CString path = ToCString(QFileInfo(QString::fromUtf8(lpszPathName)).absoluteFilePath());
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
    RequestCommandUpdate();
}

void CWinApp::SaveStdProfileSettings() {
    // Every key up to the cap is written in one transaction. Keys beyond the list's end get a null
    // value, so entries from a longer earlier list are not left behind.
    CProfileTransaction transaction(this);
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        std::string key = "File" + std::to_string(i);
        const char* value = i <= m_recentFiles.size() ? m_recentFiles[i - 1].GetString() : nullptr;
        WriteProfileString(kRecentSection, key.c_str(), value);
    }
    transaction.Commit();
}

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
    m_clrDlgBk = clrCtlBk;
    m_clrDlgText = clrCtlText;
    m_bDlgColorsSet = true;
}

// Setting the window, button and text roles covers dialog backgrounds, buttons and editable text
// alike. Auto-fill makes the widget paint the new background itself.
void CWinApp::ApplyDialogColors(QWidget* pWidget) const {
    if (!pWidget) return;
    QPalette palette = pWidget->palette();
    QColor back = ColorrefToQColor(m_clrDlgBk);
    QColor text = ColorrefToQColor(m_clrDlgText);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    pWidget->setPalette(palette);
    pWidget->setAutoFillBackground(true);
}

BOOL CWinApp::SaveAllModified() {
    // Stops at the first template whose documents were not all saved or kept; later templates are
    // not asked.
    for (CDocTemplate* p : m_templates) {
        if (!p->SaveAllModified()) return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* p : m_templates)
        p->CloseAllDocuments(bEndSession);
}

void CWinApp::CloseMainWindow() {
    if (m_pMainWnd && m_pMainWnd->GetWidget()) m_pMainWnd->GetWidget()->close();
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    QWidget* pParent = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr;
    QFileDialog dialog(pParent, AfxLoadString(AFX_IDS_OPENFILE));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(AfxLoadString(AFX_IDS_ALLFILTER));
    // Qt's own file dialog is used, in the language that AfxInstallTranslations installed. Exactly
    // one existing file can be chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QByteArray path = dialog.selectedFiles().front().toUtf8();
    OpenDocumentFile(path.constData());
}

void CWinApp::OnFilePrintSetup() {
    QWidget* pParent = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr;
    QPageSetupDialog dialog(&GetPrinter(), pParent);
    dialog.exec();
}

void CWinApp::OnAppExit() {
    CloseMainWindow();
}

void CWinApp::OnHelp() {
    // The no-help message appears when no page is set or AfxShowHelpPage reports failure.
    if (m_pszHelpFilePath && AfxShowHelpPage(m_pszHelpFilePath)) return;
    AfxMessageBox(AFX_IDP_NO_HELP, MB_OK | MB_ICONINFORMATION);
}

void CWinApp::OnHelpIndex() {
    OnHelp();
}

void CWinApp::OnOpenRecentFile(UINT nID) {
    // A command id with no entry (the list is shorter than the menu) does nothing. A file that has
    // gone is reported with its path in the string's placeholder and stays in the list.
    size_t index = nID - ID_FILE_MRU_FILE1;
    if (index >= m_recentFiles.size()) return;
    CString path = m_recentFiles[index];
    if (!QFileInfo::exists(QString::fromUtf8(path.GetString()))) {
        QString text = AfxLoadString(AFX_IDP_FILE_NOT_FOUND).arg(QString::fromUtf8(path.GetString()));
        AfxMessageBox(text.toUtf8().constData(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    OpenDocumentFile(path.GetString());
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    // The id's offset is compared with the list size, so ids without an entry are disabled. An id
    // below ID_FILE_MRU_FILE1 wraps to a large unsigned value and is disabled as well.
    pCmdUI->Enable(pCmdUI->m_nID - ID_FILE_MRU_FILE1 < m_recentFiles.size());
}

void AfxInstallTranslations() {
    // The locale is set on every call. The translator is installed at most once per application:
    // the QPointer becomes null when the application that owns it is destroyed, and a failed load
    // leaves it null so a later call tries again.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    static QPointer<QTranslator> s_pTranslator; // one per QApplication, which owns it
    if (s_pTranslator || !QCoreApplication::instance()) return;
    auto* pTranslator = new QTranslator(QCoreApplication::instance());
    if (pTranslator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(pTranslator);
        s_pTranslator = pTranslator;
    } else {
        delete pTranslator;
    }
}

// The CWinApp must already exist, normally as a global. Returns 1 when there is none or
// InitInstance fails. Deleting the main window and then flushing deferred deletes destroys every
// widget before the QApplication goes out of scope.
int AfxWinMain(int argc, char* argv[]) {
    CAfxApplication application(argc, argv);
    AfxInstallTranslations();
    CWinApp* pApp = AfxGetWinApp();
    if (!pApp) return 1;
    int nResult = 1;
    if (pApp->InitInstance()) {
        nResult = pApp->Run();
    } else {
        pApp->ExitInstance();
    }
    // The windows go while the QApplication still exists.
    pApp->CloseAllDocuments(TRUE);
    delete pApp->m_pMainWnd;
    pApp->m_pMainWnd = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return nResult;
}
