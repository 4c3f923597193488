// Resource ids of the program: menus, icons, bitmaps, dialogs and its own commands. The
// framework's standard command ids (ID_FILE_NEW and the rest) come from the framework.
#pragma once

// Menus, accelerators, icons, the tool bar bitmap and the title string share their ids.
constexpr unsigned IDR_MAINFRAME = 2; // frame menu (no document), accelerators, app icon, title
constexpr unsigned IDR_VUXTYPE = 3;   // document menu, document icon, document string
constexpr unsigned IDR_POPUP = 103;   // the view's popup menu; its first submenu is shown

constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDC_AUTHOR = 101;   // about box: the author button
constexpr unsigned IDC_NOTE = 108;     // about box: the empty note static
constexpr unsigned IDC_HOMEPAGE = 109; // about box: the home page address line

// The program's own commands.
constexpr unsigned ID_VIEW_ORIGINAL = 32768;
constexpr unsigned ID_VIEW_CONVERTED = 32769;
constexpr unsigned ID_HELP_AUTHOR_PAGE = 32770;
constexpr unsigned ID_DATA_JIS2SJIS = 32771;
constexpr unsigned ID_DATA_EUC2SJIS = 32772;
constexpr unsigned ID_DATA_RESTORE_ESC = 32773;
constexpr unsigned ID_TOOL_OPTIONS = 32774;
constexpr unsigned ID_DATA_REDECODE_QP = 32776;
constexpr unsigned ID_DATA_REDECODE_URL = 32777;
