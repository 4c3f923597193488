// The framework's standard numbers: command ids, bar and indicator ids, string ids of its own
// texts, dialog results, message-box types, styles and drawing flags. A program's own command ids
// start at 32768 (0x8000) and must stay below 57344 (0xE000).
#pragma once

#include "WinTypes.h"

// File commands.
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE108;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110; // the recent-file entries: FILE1 + 0 .. FILE1 + 3
constexpr UINT ID_FILE_MRU_FILE2 = 0xE111;
constexpr UINT ID_FILE_MRU_FILE3 = 0xE112;
constexpr UINT ID_FILE_MRU_FILE4 = 0xE113;
// Edit commands (handled by the program's views).
constexpr UINT ID_EDIT_CLEAR = 0xE120;
constexpr UINT ID_EDIT_CLEAR_ALL = 0xE121;
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_FIND = 0xE124;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_EDIT_REPEAT = 0xE128;
constexpr UINT ID_EDIT_REPLACE = 0xE129;
constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
constexpr UINT ID_EDIT_UNDO = 0xE12B;
constexpr UINT ID_EDIT_REDO = 0xE12C;
// Window commands.
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_WINDOW_SPLIT = 0xE135;
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00; // the window list: FIRST_MDICHILD + index
// Application commands.
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_HELP_FINDER = 0xE143;
constexpr UINT ID_HELP_USING = 0xE144;
constexpr UINT ID_CONTEXT_HELP = 0xE145;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_DEFAULT_HELP = 0xE147;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
// Bars: the window ids of the tool bar and status bar are also their toggle commands.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT ID_SEPARATOR = 0; // a gap in a tool bar's button list; the message pane of a status bar
// Status bar indicators (their string-table texts are the pane texts).
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_INDICATOR_REC = 0xE705;
constexpr UINT ID_INDICATOR_KANA = 0xE706;

// String ids the framework looks up in the program's string table; each has a built-in Japanese
// text used when the table lacks it.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;            // application title: message-box caption
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;          // the status bar's idle text
constexpr UINT AFX_IDS_UNTITLED = 0xEF01;             // "無題"
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF110;          // "%1 への変更を保存しますか？"
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104; // "新しいドキュメントが作れません(;_;)"
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF102;   // "%1 が開けません(;_;)\n%2" (%2: why)
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF103;   // "%1 に保存できません(;_;)\n%2"
constexpr UINT AFX_IDP_FILE_NOT_FOUND = 0xF112;       // recent file gone: "%1 が見つかりません(;_;)"
constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 0xF106;  // out of memory inside a command
constexpr UINT AFX_IDP_NO_HELP = 0xF181;              // the help page cannot be shown
constexpr UINT AFX_IDS_NO_READER = 0xF182;            // why a save into a FIFO failed: nothing reads it
constexpr UINT AFX_IDS_OPENFILE = 0xF000;             // open dialog title: "開く"
constexpr UINT AFX_IDS_SAVEFILE = 0xF001;             // save dialog title: "名前を付けて保存"
constexpr UINT AFX_IDS_ALLFILTER = 0xF003; // the file dialogs' only filter: "すべてのファイル (*)"

// Dialog and message-box results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDC_STATIC = -1; // a control without an id

// Message-box types: buttons (low nibble) and icon.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// Window and bar styles that the program passes; only the bits noted are acted on.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000; // the frame title gets " - <document title>"
constexpr DWORD CBRS_TOP = 0x00002000;       // bar along the top (the tool bar)
constexpr DWORD CBRS_BOTTOM = 0x00008000;    // bar along the bottom (the status bar)

// Show states for ShowWindow and CWinApp::m_nCmdShow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// Mapping mode of a scroll view: one logical unit is one pixel.
constexpr int MM_TEXT = 1;

// DrawText format flags.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOPREFIX = 0x800;

// Background modes of a device context.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// TrackPopupMenu flags (the menu always opens with its top-left corner at the point).
constexpr UINT TPM_LEFTBUTTON = 0x0;
constexpr UINT TPM_LEFTALIGN = 0x0;
constexpr UINT TPM_RIGHTBUTTON = 0x2;
constexpr UINT TPM_RETURNCMD = 0x100; // return the chosen id instead of sending it

// Mouse key state flags passed to mouse handlers.
constexpr UINT MK_LBUTTON = 0x1;
constexpr UINT MK_RBUTTON = 0x2;
constexpr UINT MK_SHIFT = 0x4;
constexpr UINT MK_CONTROL = 0x8;
constexpr UINT MK_MBUTTON = 0x10;

// Virtual-key codes that key handlers receive (OnKeyDown's nChar); letters and digits are their
// capital ASCII codes.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12; // Alt
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21; // Page Up
constexpr UINT VK_NEXT = 0x22;  // Page Down
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70; // VK_F1 + n - 1 for Fn up to F24

// Scroll requests of CScrollView::OnScroll, one per axis (SB_LEFT and SB_RIGHT are SB_TOP and
// SB_BOTTOM of the horizontal axis).
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
// A word of two bytes: OnScroll's request is MAKEWORD(horizontal, vertical), 0xFF for no request
// on an axis.
constexpr WORD MAKEWORD(BYTE bLow, BYTE bHigh) {
    return static_cast<WORD>(bLow | bHigh << 8);
}

// System colours (GetSysColor).
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;

// System metrics (GetSystemMetrics).
constexpr int SM_CXDOUBLECLK = 36; // how far apart two clicks of a double-click may be, pixels
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXVSCROLL = 2; // width of a vertical scroll bar, pixels
constexpr int SM_CXEDGE = 45;   // width of a sunken control frame, pixels

// LOGFONT values.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
