// CDocument: title, path, modified flag, its views, Save / Save As / Close with the save prompt,
// and the list-walk guard.
#pragma once

#include "CmdTarget.h"
#include "CString.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    // The title shown in window captions ("Vux1", or the file's name), UTF-8.
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* lpszTitle);
    // The file's path (native, UTF-8), empty for a new document.
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path, the title from its file name, and (bAddToMRU) the recent-file list.
    virtual void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    // Views in creation order: the first is the view of the window made first.
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Calls OnUpdate(pSender, lHint, pHint) of every view except pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Numbers the document's windows in their titles ("Vux1:1", "Vux1:2") when it has several,
    // and re-titles them and the main frame (after its title or window count changed).
    void UpdateFrameCounts();

    // New: DeleteContents, empty path, not modified. FALSE stops the New.
    virtual BOOL OnNewDocument();
    // Open: reads the file through Serialize (loading). FALSE, after telling the user, when the
    // file cannot be read.
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    // Save: Serialize (storing) into a temporary file beside the target, then renamed over it.
    // On failure the user is told the file and the reason, the old file stays, and it returns FALSE.
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    // Closes every window of the document and destroys it (no question asked here).
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    // When modified: "Save changes to %1?" with Yes / No / Cancel. Yes saves (FALSE if the save
    // fails), No goes on, Cancel returns FALSE. Unmodified: TRUE without asking.
    virtual BOOL SaveModified();
    // Save to lpszPathName, or (null) ask for a name with the save dialog first. TRUE when saved.
    BOOL DoSave(const char* lpszPathName, BOOL bReplace = TRUE);
    // Save under the current path, or Save As for a new document.
    virtual BOOL DoFileSave();
    // TRUE when Open may load a file into this document rather than into a new one (a new
    // document nobody has touched yet).
    virtual BOOL CanTakeOpenedFile() const { return FALSE; }
    // The forms the save dialog offers as its file types (UTF-8 names), and the one it shows
    // first; none: the all-files filter alone. SetSaveType hears the user's choice (an index of
    // the names) before the document is saved.
    virtual std::vector<CString> GetSaveTypeNames() const { return {}; }
    virtual int GetSaveType() const { return 0; }
    virtual void SetSaveType(int /*nType*/) {}
    // TRUE when a window of this document may close now (asks when it is the last one).
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);

    // The list-walk guard (see CListWalkGuard): TRUE while a loop walks this document's lists.
    BOOL IsBeingWalked() const { return m_nWalks > 0; }
    // Runs action once pDoc (null: every document) is no longer walked; at once, on the next
    // pass of the event loop, when nothing walks it now.
    static void QueueAfterWalk(CDocument* pDoc, std::function<void()> action);

    // Command handlers in the document's map: ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE.
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_bModified = FALSE;

private:
    friend class CDocTemplate;
    friend class CListWalkGuard;
    void EndWalk();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    int m_nWalks = 0;
    bool m_bClosePending = false; // a close waits for the walk to end
};

// Marks a document as being walked by a loop that pumps messages (PumpOneMessage) for as long as
// the object lives. Meanwhile the commands named by AfxSetListChangingCommands are greyed and
// refused on that document, and closing its windows, Close and Exit wait: they are carried out
// once the last guard of the document goes. Guards nest.
class CListWalkGuard {
public:
    explicit CListWalkGuard(CDocument* pDoc);
    ~CListWalkGuard();
    CListWalkGuard(const CListWalkGuard&) = delete;
    CListWalkGuard& operator=(const CListWalkGuard&) = delete;

private:
    CDocument* m_pDoc;
};

// The commands that change a document's lists (refused while the document is walked).
void AfxSetListChangingCommands(std::initializer_list<UINT> ids);
BOOL AfxIsListChangingCommand(UINT nID);
