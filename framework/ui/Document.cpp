/*
 * Manages a document's views, title, path and modified flag, loads and saves it through CArchive,
 * and closes it. Loading opens the file itself and refuses anything but a regular file; saving
 * goes through CFileWriter; both report failures to the user with the path and a reason. While a
 * CListWalkGuard holds a document's walk count above zero, closing is not done at once but queued
 * in a global list. When the last walk ends, EndWalk schedules RunPendingCloses on the event loop,
 * which runs each action whose document is still live and no longer walked, and queues the rest
 * again.
 */
#include "Document.h"

#include "Archive.h"
#include "DocTemplate.h"
#include "FileWriter.h"
#include "FrameWnd.h"
#include "MsgBox.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Replaced as a whole by AfxSetListChangingCommands and searched by AfxIsListChangingCommand.
std::vector<UINT> g_listChangingCommands;
// What waits for a walk to end: each runs once, after the last walk of its document. Never
// destroyed, as documents may be closed from exit handlers.
auto& g_pending = *new std::vector<std::pair<CDocument*, std::function<void()>>>;

CString ToCString(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    return CString(utf8.constData(), static_cast<int>(utf8.size()));
}

void ReportFileError(UINT nIDPrompt, const char* pszDefault, const QString& path, const QString& reason) {
    // The prompt's %1 receives the path with native separators and %2 the reason.
    QString text = AfxLoadString(nIDPrompt, pszDefault).arg(QDir::toNativeSeparators(path), reason);
    AfxMessageBox(text.toUtf8().constData(), MB_OK | MB_ICONEXCLAMATION);
}

QString ArchiveErrorText(const CArchiveException& e) {
    // An operating-system error number, when set, takes precedence over the archive's own cause.
    if (e.m_lOsError) return AfxErrnoText(e.m_lOsError);
    switch (e.m_cause) {
    case CArchiveException::endOfFile:
        return QStringLiteral("ファイルが途中で終わっています");
    case CArchiveException::badLength:
        return QStringLiteral("ファイルの中の長さが正しくありません");
    default:
        return QStringLiteral("読み書きのエラーです");
    }
}

QString WriteFailureText(const CFileWriter& writer) {
    // A failure with no reader gets its own message; every other failure is described by its
    // errno.
    if (writer.GetFailure() == CFileWriter::Failure::NoReader) return AfxLoadString(AFX_IDS_NO_READER);
    return AfxErrnoText(writer.GetErrno());
}

// Runs what waited for a document's walk to end (closing its windows, Close, Exit).
void RunPendingCloses() {
    // Each action re-checks its own conditions, so it may queue itself again.
    auto pending = std::move(g_pending);
    // A moved-from vector is valid but unspecified, so it is cleared before actions queue into it
    // again.
    g_pending.clear();
    for (auto& [pDoc, action] : pending) {
        // Entries whose document was closed meanwhile are dropped; a null document means the
        // action waits until no document at all is being walked.
        if (pDoc && !CDocTemplate::IsLiveDocument(pDoc)) continue;
        // Still walked: the action is queued again for a later EndWalk instead of running now.
        if (pDoc ? pDoc->IsBeingWalked() : CDocTemplate::IsAnyDocumentWalked()) {
            g_pending.emplace_back(pDoc, std::move(action));
            continue;
        }
        action();
    }
}
} // namespace

void AfxSetListChangingCommands(std::initializer_list<UINT> ids) {
    g_listChangingCommands.assign(ids.begin(), ids.end());
}

BOOL AfxIsListChangingCommand(UINT nID) {
    return std::find(g_listChangingCommands.begin(), g_listChangingCommands.end(), nID) !=
           g_listChangingCommands.end();
}

void CDocument::QueueAfterWalk(CDocument* pDoc, std::function<void()> action) {
    // Only queues the action; RunPendingCloses is scheduled by EndWalk once the walk count reaches
    // zero.
    g_pending.emplace_back(pDoc, std::move(action));
}

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // Views that outlive the document have their back pointer cleared.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
    // Actions queued for this document are dropped, so none runs on it after deletion.
    g_pending.erase(
        std::remove_if(g_pending.begin(), g_pending.end(), [this](const auto& p) { return p.first == this; }),
        g_pending.end());
}

void CDocument::SetTitle(const char* lpszTitle) {
    // A null title becomes empty; UpdateFrameCounts then retitles every frame that shows the
    // document.
    m_strTitle = lpszTitle ? lpszTitle : "";
    UpdateFrameCounts();
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU) {
    QFileInfo info(QString::fromUtf8(lpszPathName ? lpszPathName : ""));
    // The stored path is made absolute and the title becomes the bare file name: for "dir/a.txt"
    // the title is "a.txt".
    m_strPathName = ToCString(info.absoluteFilePath());
    SetTitle(ToCString(info.fileName()).GetString());
    if (bAddToMRU) {
        if (CWinApp* pApp = AfxGetWinApp()) pApp->AddToRecentFileList(m_strPathName.GetString());
    }
}

void CDocument::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified ? TRUE : FALSE;
    CWinApp::RequestCommandUpdate();
}

POSITION CDocument::GetFirstViewPosition() const {
    // Positions use the same index + 1 encoding as CDocTemplate::GetFirstDocPosition.
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    auto index = reinterpret_cast<std::uintptr_t>(rPosition) - 1;
    if (index >= m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = index + 1 < m_views.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
    return m_views[index];
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A view's OnUpdate may not add or remove views, but copy the list all the same.
    std::vector<CView*> views = m_views;
    for (CView* pView : views) {
        // The sender already shows the change, so it is skipped; a null pSender reaches every
        // view.
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
    CWinApp::RequestCommandUpdate();
}

void CDocument::AddView(CView* pView) {
    if (std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
    UpdateFrameCounts();
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
    // Several views may share one frame, so each frame is collected once. With two frames they are
    // numbered 1 and 2; a single frame gets 0.
    std::vector<CFrameWnd*> frames;
    for (CView* pView : m_views) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    int n = 0;
    for (CFrameWnd* pFrame : frames) {
        pFrame->SetWindowNumber(frames.size() > 1 ? ++n : 0);
        pFrame->OnUpdateFrameTitle(TRUE);
    }
    if (CFrameWnd* pMain = AfxGetMainFrame()) pMain->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnNewDocument() {
    // Clears the contents and the path, so a reused document starts empty and unmodified.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
    QString path = QString::fromUtf8(lpszPathName ? lpszPathName : "");
    // Without O_NONBLOCK, opening a FIFO nobody writes to would wait for a writer for ever.
    int fd = ::open(lpszPathName ? lpszPathName : "", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ReportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, nullptr, path, AfxErrnoText(errno));
        return FALSE;
    }
    struct stat st {};
    const bool bStatted = ::fstat(fd, &st) == 0;
    // errno is saved at once because ::close below may overwrite it.
    const int nError = errno;
    if (!bStatted || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // A pipe, socket or device may never end, or may wait for a writer while the window is frozen.
        const QString reason = !bStatted             ? AfxErrnoText(nError)
                               : S_ISDIR(st.st_mode) ? AfxErrnoText(EISDIR)
                                                     : QStringLiteral("通常のファイルではありません");
        ReportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, nullptr, path, reason);
        return FALSE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Emptied first, so Serialize fills a clean document.
    DeleteContents();
    try {
        CArchive ar(fd, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (const CArchiveException& e) {
        ::close(fd);
        // A partial load is thrown away, leaving the document empty rather than half read.
        DeleteContents();
        ReportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, nullptr, path, ArchiveErrorText(e));
        return FALSE;
    } catch (...) {
        ::close(fd);
        DeleteContents();
        // Other exceptions also leave the document empty and propagate unchanged.
        throw;
    }
    ::close(fd);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName) {
    const QString path = QString::fromUtf8(lpszPathName ? lpszPathName : "");
    CFileWriter writer;
    CFileWriter::Options options;
    options.pszTempTag = AfxGetApp()->m_pszExeName;
    options.bWaitForReader = false; // a FIFO nobody reads would hang the program
    // Each failure discards the writer and reports it; the modified flag stays set unless Commit
    // succeeds.
    const auto fail = [&](const QString& reason) {
        writer.Discard();
        ReportFileError(AFX_IDP_FAILED_TO_SAVE_DOC, nullptr, path, reason);
        return FALSE;
    };
    if (!writer.Open(lpszPathName, options)) return fail(WriteFailureText(writer));
    try {
        CArchive ar(writer.Fd(), CArchive::store);
        Serialize(ar);
        ar.Close();
    } catch (const CArchiveException& e) {
        return fail(ArchiveErrorText(e));
    }
    if (!writer.Commit()) return fail(WriteFailureText(writer));
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // While the document is walked, the close is queued to run after the last walk ends, and
    // m_bClosePending marks it until then.
    if (IsBeingWalked()) {
        m_bClosePending = true;
        QueueAfterWalk(this, [this] {
            m_bClosePending = false;
            OnCloseDocument();
        });
        return;
    }
    // Closing the frames removes the views; the document goes after its last one.
    std::vector<CFrameWnd*> frames;
    // Frames are gathered first, since destroying a frame removes its views from m_views.
    for (CView* pView : m_views) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    for (CFrameWnd* pFrame : frames)
        pFrame->DestroyNow();
    DeleteContents();
    // After delete this only a static call follows, so no member is touched.
    delete this;
    CWinApp::RequestCommandUpdate();
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::SaveModified() {
    // An unmodified document passes without asking. Yes returns DoFileSave's result, so a
    // cancelled Save As also cancels; No returns TRUE; Cancel and any other answer return FALSE.
    if (!IsModified()) return TRUE;
    QString text = AfxLoadString(AFX_IDP_ASK_TO_SAVE).arg(QString::fromUtf8(m_strTitle.GetString()));
    switch (AfxMessageBox(text.toUtf8().constData(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::DoSave(const char* lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName ? lpszPathName : "";
    // No name means Save As: a file dialog that starts at the current path, or at the title for a
    // document never saved.
    if (newName.IsEmpty()) {
        CWnd* pMain = AfxGetMainWnd();
        QFileDialog dialog(pMain ? pMain->GetWidget() : nullptr, AfxLoadString(AFX_IDS_SAVEFILE));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const std::vector<CString> types = GetSaveTypeNames();
        QStringList filters;
        for (const CString& type : types)
            filters << QString::fromUtf8(type.GetString());
        // Without save types the dialog offers the all-files filter, and the chosen filter is not
        // recorded.
        if (filters.isEmpty()) filters << AfxLoadString(AFX_IDS_ALLFILTER);
        dialog.setNameFilters(filters);
        const int nType = GetSaveType();
        // A stored save type out of range leaves the dialog's default filter.
        if (nType >= 0 && nType < filters.size()) dialog.selectNameFilter(filters[nType]);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QString initial =
            QString::fromUtf8(m_strPathName.IsEmpty() ? m_strTitle.GetString() : m_strPathName.GetString());
        dialog.selectFile(initial);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return FALSE;
        newName = ToCString(dialog.selectedFiles().front());
        if (!types.empty()) SetSaveType(static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    }
    if (!OnSaveDocument(newName.GetString())) return FALSE;
    // With bReplace FALSE the file is written, but the document keeps its old path and title.
    if (bReplace) SetPathName(newName.GetString());
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    // A document without a path goes through the Save As dialog.
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    for (CView* pView : m_views) {
        // A view in another frame means the document stays shown, so this frame closes without
        // asking.
        if (pView->GetParentFrame() != pFrame) return TRUE; // another window stays open
    }
    return SaveModified();
}

void CDocument::OnFileSave() {
    DoFileSave();
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}

void CDocument::OnFileClose() {
    if (IsBeingWalked()) {
        // Keeps repeated Close commands during a walk from queuing more than one close; the queued
        // close still asks about saving when it runs.
        if (!m_bClosePending) {
            m_bClosePending = true;
            QueueAfterWalk(this, [this] {
                m_bClosePending = false;
                OnFileClose();
            });
        }
        return;
    }
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::EndWalk() {
    // Walks nest, so only the end of the outermost one goes on.
    if (--m_nWalks > 0) return;
    CWinApp::RequestCommandUpdate();
    // A zero-delay timer runs the pending actions from the event loop, after the code that ended
    // the walk has returned.
    if (!g_pending.empty()) QTimer::singleShot(0, [] { RunPendingCloses(); });
}

CListWalkGuard::CListWalkGuard(CDocument* pDoc) : m_pDoc(pDoc) {
    // A null document makes the guard do nothing, in its destructor as well.
    if (!m_pDoc) return;
    ++m_pDoc->m_nWalks;
    CWinApp::RequestCommandUpdate();
}

CListWalkGuard::~CListWalkGuard() {
    if (m_pDoc) m_pDoc->EndWalk();
}
