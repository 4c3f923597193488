// Command routing: message maps, CCmdTarget and CCmdUI.
//
// A class that handles commands or window messages declares DECLARE_MESSAGE_MAP() in its body and
// defines its map in one source file:
//
//     BEGIN_MESSAGE_MAP(CMyView, CScrollView)
//         ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
//         ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
//         ON_WM_RBUTTONUP()
//     END_MESSAGE_MAP()
//
// Handlers are named without class or "&" (they may be private or protected). A map is searched
// in order, then its base class's map.
#pragma once

#include "Object.h"
#include "UiTypes.h"

#include <string>

class CCmdTarget;
class CCmdUI;
class CDC;

// Kinds of message-map entries.
enum class AfxMsgKind {
    End,
    Command,       // void fn()                          id range
    CommandRange,  // void fn(UINT nID)                  id range
    UpdateCommand, // void fn(CCmdUI*)                   id range
    Create,        // int fn(LPCREATESTRUCT)             WM_CREATE of a frame
    RButtonUp,     // void fn(UINT nFlags, CPoint)       right button released in a view
    LButtonDown,   // void fn(UINT nFlags, CPoint)       left button pressed in a view
    LButtonUp,     // void fn(UINT nFlags, CPoint)       left button released in a view
    LButtonDblClk, // void fn(UINT nFlags, CPoint)       left button double-clicked in a view
    MouseMove,     // void fn(UINT nFlags, CPoint)       pointer moved while a button pressed in a
                   //                                    view is held (also outside the view)
    KeyDown,       // void fn(UINT nChar, UINT nRepCnt, UINT nFlags)  a key pressed in a view
    Timer,         // void fn(UINT_PTR nIDEvent)         a timer of CWnd::SetTimer went off
    EraseBkgnd,    // BOOL fn(CDC*)                      background of a view
    Clicked,       // void fn()                          a dialog button's BN_CLICKED, by control id
    SelChange,     // void fn()                          a dialog list box's LBN_SELCHANGE, by control id
};

// Calls the handler on pTarget; pArg depends on the kind (CCmdUI*, LPCREATESTRUCT, CDC*, or an
// AfxMouseArgs*); the result is the handler's int/BOOL result, 0 for void handlers.
using AfxMsgThunk = LRESULT (*)(CCmdTarget* pTarget, UINT nID, void* pArg);

struct AfxMouseArgs {
    UINT nFlags;
    CPoint point;
};

struct AfxKeyArgs {
    UINT nChar;   // the virtual-key code (VK_…)
    UINT nRepCnt; // 1, more while the key repeats
    UINT nFlags;  // bit 14 (0x4000): the key was already down (a repeat)
};

struct AFX_MSGMAP_ENTRY {
    AfxMsgKind kind;
    UINT nIDFirst;
    UINT nIDLast;
    AfxMsgThunk pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null for CCmdTarget's own map
    const AFX_MSGMAP_ENTRY* lpEntries;    // ends with an AfxMsgKind::End entry
};

// The codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks for a handler of nID in this object's map chain and, for the classes that route
    // further (view → document, frame → active view, …), along their route. CN_COMMAND runs the
    // command handler; CN_UPDATE_COMMAND_UI runs the update handler with pExtra as CCmdUI*.
    // Returns TRUE when a handler was found (and run).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

    // The first entry of this object's map chain of the kind and id, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(AfxMsgKind kind, UINT nID) const;
    // Runs the entry found by FindMessageEntry on this object.
    LRESULT CallMessageEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT nID, void* pArg);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // OnCmdMsg restricted to this object's own map chain (no further routing).
    BOOL DispatchOwnCmdMsg(UINT nID, int nCode, void* pExtra);
};

// The update request for one command: an update handler calls Enable (and the framework's bar
// toggles SetCheck); the framework applies the result to the command's actions.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID = 0) noexcept : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int nCheck = 1);
    // The text of a status bar pane with this id (UTF-8).
    virtual void SetText(const char* lpszText);

    // Runs the update for this command along pTarget's route: the first update handler found
    // decides; with none, the command is enabled when some target on the route has a command
    // handler and greyed otherwise (bDisableIfNoHandler). An update handler that calls nothing
    // leaves the command enabled when a command handler exists. Returns TRUE if a handler
    // (update or command) was found.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler = TRUE);

    UINT m_nID;
    BOOL m_bEnabled = TRUE; // the outcome, valid after DoUpdate
    BOOL m_bEnableChanged = FALSE;
    int m_nCheck = -1;     // -1 while no handler set a check state
    std::string m_strText; // what SetText gave
};

// Message-map macros. DECLARE_MESSAGE_MAP leaves the class body in "public:".
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;                                                        \
                                                                                                             \
public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY s_entries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { AfxMsgKind::End, 0, 0, nullptr }                                                                       \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP s_map{&TheBaseClass::GetThisMessageMap, s_entries};                              \
    return &s_map;                                                                                           \
    }

#define ON_COMMAND(id, memberFxn)                                                                            \
    {AfxMsgKind::Command, static_cast<UINT>(id), static_cast<UINT>(id),                                      \
     [](CCmdTarget* t, UINT, void*) -> LRESULT {                                                             \
         static_cast<ThisClass*>(t)->memberFxn();                                                            \
         return 0;                                                                                           \
     }},

#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                                         \
    {AfxMsgKind::CommandRange, static_cast<UINT>(idFirst), static_cast<UINT>(idLast),                        \
     [](CCmdTarget* t, UINT nID, void*) -> LRESULT {                                                         \
         static_cast<ThisClass*>(t)->memberFxn(nID);                                                         \
         return 0;                                                                                           \
     }},

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {AfxMsgKind::UpdateCommand, static_cast<UINT>(id), static_cast<UINT>(id),                                \
     [](CCmdTarget* t, UINT, void* p) -> LRESULT {                                                           \
         static_cast<ThisClass*>(t)->memberFxn(static_cast<CCmdUI*>(p));                                     \
         return 0;                                                                                           \
     }},

#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)                                               \
    {AfxMsgKind::UpdateCommand, static_cast<UINT>(idFirst), static_cast<UINT>(idLast),                       \
     [](CCmdTarget* t, UINT, void* p) -> LRESULT {                                                           \
         static_cast<ThisClass*>(t)->memberFxn(static_cast<CCmdUI*>(p));                                     \
         return 0;                                                                                           \
     }},

// int OnCreate(LPCREATESTRUCT) of a frame: runs once its window, menu and accelerators exist.
#define ON_WM_CREATE()                                                                                       \
    {AfxMsgKind::Create, 0, 0, [](CCmdTarget* t, UINT, void* p) -> LRESULT {                                 \
         return static_cast<ThisClass*>(t)->OnCreate(static_cast<LPCREATESTRUCT>(p));                        \
     }},

// void OnRButtonUp(UINT nFlags, CPoint point) of a view; point in client coordinates.
#define ON_WM_RBUTTONUP()                                                                                    \
    {AfxMsgKind::RButtonUp, 0, 0, [](CCmdTarget* t, UINT, void* p) -> LRESULT {                              \
         auto* a = static_cast<AfxMouseArgs*>(p);                                                            \
         static_cast<ThisClass*>(t)->OnRButtonUp(a->nFlags, a->point);                                       \
         return 0;                                                                                           \
     }},

// void OnLButtonDown / OnLButtonUp / OnLButtonDblClk / OnMouseMove(UINT nFlags, CPoint point) of
// a view; point in client coordinates, nFlags MK_LBUTTON, MK_SHIFT, … as they are at the event.
// A double-click comes as down, up, double-click, up.
#define AFX_ON_MOUSE_MESSAGE(kind, memberFxn)                                                                \
    {AfxMsgKind::kind, 0, 0, [](CCmdTarget* t, UINT, void* p) -> LRESULT {                                   \
         auto* a = static_cast<AfxMouseArgs*>(p);                                                            \
         static_cast<ThisClass*>(t)->memberFxn(a->nFlags, a->point);                                         \
         return 0;                                                                                           \
     }},
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE_MESSAGE(LButtonDown, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE_MESSAGE(LButtonUp, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE_MESSAGE(LButtonDblClk, OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE_MESSAGE(MouseMove, OnMouseMove)

// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) of a view: every key pressed while the view
// has the focus, except those that an accelerator takes. A view without it scrolls with the arrow
// and page keys as its scroll bars would.
#define ON_WM_KEYDOWN()                                                                                      \
    {AfxMsgKind::KeyDown, 0, 0, [](CCmdTarget* t, UINT, void* p) -> LRESULT {                                \
         auto* a = static_cast<AfxKeyArgs*>(p);                                                              \
         static_cast<ThisClass*>(t)->OnKeyDown(a->nChar, a->nRepCnt, a->nFlags);                             \
         return 0;                                                                                           \
     }},

// void OnTimer(UINT_PTR nIDEvent) of a window: its timers of CWnd::SetTimer.
#define ON_WM_TIMER()                                                                                        \
    {AfxMsgKind::Timer, 0, 0, [](CCmdTarget* t, UINT nID, void*) -> LRESULT {                                \
         static_cast<ThisClass*>(t)->OnTimer(nID);                                                           \
         return 0;                                                                                           \
     }},

// BOOL OnEraseBkgnd(CDC*) of a view: fills the client area before each paint (client
// coordinates, unscrolled); without it the view is filled with white.
#define ON_WM_ERASEBKGND()                                                                                   \
    {AfxMsgKind::EraseBkgnd, 0, 0, [](CCmdTarget* t, UINT, void* p) -> LRESULT {                             \
         return static_cast<ThisClass*>(t)->OnEraseBkgnd(static_cast<CDC*>(p));                              \
     }},

// void fn() when the dialog's button with this id is clicked.
#define ON_BN_CLICKED(id, memberFxn)                                                                         \
    {AfxMsgKind::Clicked, static_cast<UINT>(id), static_cast<UINT>(id),                                      \
     [](CCmdTarget* t, UINT, void*) -> LRESULT {                                                             \
         static_cast<ThisClass*>(t)->memberFxn();                                                            \
         return 0;                                                                                           \
     }},

// void fn() when the current item of the dialog's list box with this id changes.
#define ON_LBN_SELCHANGE(id, memberFxn)                                                                      \
    {AfxMsgKind::SelChange, static_cast<UINT>(id), static_cast<UINT>(id),                                    \
     [](CCmdTarget* t, UINT, void*) -> LRESULT {                                                             \
         static_cast<ThisClass*>(t)->memberFxn();                                                            \
         return 0;                                                                                           \
     }},
