// Pieces shared between the framework's own source files; not for the program.
#pragma once

#include "WinTypes.h"

class CDocument;
class CFrameWnd;
class QWidget;

// Gives a dialog or message box the application's dialog colours.
void AfxApplyDialogColors(QWidget* pWidget);
// The main frame, or null.
CFrameWnd* AfxGetMainFrame();
// Brings the enabled state of every command up to date (after a command, a document change …);
// done once control returns to the event loop, so a burst of changes costs one update.
void AfxRequestCommandUpdate();
// Runs what waited for a document's walk to end (closing its windows, Close, Exit).
void AfxRunPendingCloses();
// Reports std::bad_alloc caught at a command or event.
void AfxReportOutOfMemory();
// Re-titles the windows of a document (and the main frame) after its title or window count changed.
void AfxUpdateDocumentTitles(CDocument* pDoc);
// TRUE while pDoc is a live document of some template.
BOOL AfxIsLiveDocument(const CDocument* pDoc);
// Closes the frame's window at once, without asking (its view goes with it).
void AfxDestroyFrame(CFrameWnd* pFrame);

#include <functional>
// Runs action once pDoc (null: every document) is no longer walked.
void AfxQueueAfterWalk(CDocument* pDoc, std::function<void()> action);
// TRUE while some document is walked.
BOOL AfxIsAnyDocumentWalked();

class QPrinter;
// The printer that print setup configures and printing uses.
QPrinter& AfxGetPrinter();

class CStatusBar;
class QAction;
// The frame's shared action for nID, made on first use (tool bar buttons of ids no menu names).
QAction* AfxEnsureCommandAction(CFrameWnd* pFrame, UINT nID);
// Registers a bar of the frame: the tool bar (AFX_IDW_TOOLBAR) or the status bar.
void AfxRegisterControlBar(CFrameWnd* pFrame, UINT nBarID, QWidget* pBar, CStatusBar* pStatusBar);
// Sends a command chosen in a popup menu owned by pOwner (a child frame or the main frame).
BOOL AfxSendCommandFrom(CFrameWnd* pOwner, UINT nID);

#include <vector>
struct CMenuItemDef;
class QMenu;
// A QMenu of resource items whose commands are pFrame's shared actions.
QMenu* AfxBuildPopupMenu(CFrameWnd* pFrame, const std::vector<CMenuItemDef>& items, QWidget* pParent);
// The keyboard's lock indicators, when the window system reports them: TRUE and the states.
struct AfxKeyboardState {
    bool bCaps = false;
    bool bNum = false;
    bool bScroll = false;
    bool bKana = false;
};
BOOL AfxQueryKeyboardState(AfxKeyboardState* pState);
