// Resource tables: the program's menus, accelerators, strings, images and dialog templates are
// data that it hands to the framework once, before the first window is made:
//
//     static const CResourceTables s_resources{strings, menus, accelerators, bitmaps, icons, dialogs};
//     AfxSetResources(&s_resources);
//
// Texts are UTF-8. Menu captions use "&" before the mnemonic letter ("&&" for an ampersand) and
// may carry "\t" and a shortcut label, shown in menus only (the keys themselves come from the
// accelerator table).
#pragma once

#include "WinTypes.h"

#include <initializer_list>
#include <string>
#include <vector>

class QIcon;
class QPixmap;
class QString;

// One string-table entry. A command's entry is "prompt\ntool tip"; only the prompt is used.
struct CStringDef {
    UINT nID;
    const char* pszText;
};

// One menu item: a command, a separator or a popup with items of its own.
struct CMenuItemDef {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Separator;
    UINT nID = 0;
    const char* pszCaption = "";
    std::vector<CMenuItemDef> items; // a popup's items
    bool bGrayed = false;            // shown greyed whatever the update handlers say

    static CMenuItemDef Command(UINT nID, const char* pszCaption, bool bGrayed = false);
    static CMenuItemDef Separator();
    static CMenuItemDef Popup(const char* pszCaption, std::initializer_list<CMenuItemDef> items);
};

// A menu resource: the top-level items of a menu bar, or (for a popup resource) popups whose
// GetSubMenu(i) the program shows.
struct CMenuDef {
    UINT nID;
    std::vector<CMenuItemDef> items;
};

// One accelerator: keys in QKeySequence's portable form ("Ctrl+N", "Alt+Backspace", "Shift+F6")
// and the command they send. Several rows may send one command.
struct CAccelDef {
    const char* pszKeys;
    UINT nID;
};

struct CAccelTableDef {
    UINT nID;
    std::vector<CAccelDef> rows;
};

// An image resource (a tool bar strip, an icon): a Qt resource path such as ":/app/toolbar.png".
struct CImageDef {
    UINT nID;
    const char* pszPath;
};

// Control kinds of a dialog template.
enum class CtlKind {
    PushButton,    // BS_PUSHBUTTON
    DefPushButton, // BS_DEFPUSHBUTTON: Enter clicks it
    AutoRadio,     // BS_AUTORADIOBUTTON: a group runs from a WS_GROUP radio to the next WS_GROUP control
    AutoCheckBox,  // BS_AUTOCHECKBOX
    GroupBox,      // BS_GROUPBOX: a frame with a caption, not a container
    StaticLeft,    // SS_LEFT
    StaticCenter,  // SS_CENTER
    StaticRight,   // SS_RIGHT
    Icon,          // SS_ICON: nImageID names an icon resource
    Edit,          // ES_LEFT | ES_AUTOHSCROLL, one line
    OwnerDrawList, // LBS_OWNERDRAWVARIABLE: the dialog measures and draws each item (CListBox)
    OwnerDraw,     // SS_OWNERDRAW: the dialog draws the whole control
};

// Control style flags of a dialog template.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_DISABLED = 0x08000000;

// One control; position and size in dialog units.
struct CDialogControlDef {
    CtlKind kind;
    int nID; // IDC_STATIC (-1) for none
    const char* pszText;
    int x, y, cx, cy;
    DWORD dwStyle = 0; // WS_GROUP, WS_TABSTOP, WS_DISABLED
    UINT nImageID = 0; // CtlKind::Icon: the icon resource
};

// A dialog template; position and size in dialog units (the dialog is centred on the screen
// unless the program moves it). Controls stand in tab order.
struct CDialogTemplateDef {
    UINT nID;
    const char* pszCaption;
    const char* pszFontFace; // a face not installed falls back to the default Japanese UI font
    int nPointSize;
    int x, y, cx, cy;
    std::vector<CDialogControlDef> controls;
};

struct CResourceTables {
    std::vector<CStringDef> strings;
    std::vector<CMenuDef> menus;
    std::vector<CAccelTableDef> accelerators;
    std::vector<CImageDef> bitmaps;
    std::vector<CImageDef> icons;
    std::vector<CDialogTemplateDef> dialogs;
};

// Makes pTables the program's resources (it must outlive every window); returns the previous
// tables. Null clears them.
const CResourceTables* AfxSetResources(const CResourceTables* pTables);
const CResourceTables* AfxGetResources();

// The string with this id, or pszDefault (UTF-8) when the table has none.
QString AfxLoadString(UINT nID, const char* pszDefault = "");
// TRUE when the table has the string.
BOOL AfxHasString(UINT nID);
// The prompt part (before "\n") of a command's string; empty when there is none.
QString AfxLoadPrompt(UINT nID);
// The string with this id as UTF-8 bytes, for the layers that do without Qt's strings.
std::string AfxLoadStringUtf8(UINT nID);
// Why a file operation failed (an errno value), as a short Japanese text.
QString AfxErrnoText(int nError);
// The application title: string AFX_IDS_APP_TITLE, else the executable's name.
QString AfxGetAppTitle();

// Look-ups by id; null when missing.
const CMenuDef* AfxFindMenu(UINT nID);
const CAccelTableDef* AfxFindAccelerators(UINT nID);
const CDialogTemplateDef* AfxFindDialogTemplate(UINT nID);
// Images by id; a null pixmap or icon when missing or unreadable.
QPixmap AfxLoadBitmap(UINT nID);
QIcon AfxLoadIcon(UINT nID);
