// Resource ids of the program: menus, icons, bitmaps and dialogs, with the commands of the view
// (VuxCommands.h). The framework's standard command ids (ID_FILE_NEW and the rest) come from the
// framework.
#pragma once

#include "VuxCommands.h"

// Menus, accelerators, icons, the tool bar bitmap and the title string share their ids.
constexpr unsigned IDR_MAINFRAME = 2; // frame menu (no document), accelerators, app icon, title
constexpr unsigned IDR_VUXTYPE = 3;   // document menu, document icon, document string

constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDC_AUTHOR = 101;   // about box: the author button
constexpr unsigned IDC_NOTE = 108;     // about box: the empty note static
constexpr unsigned IDC_HOMEPAGE = 109; // about box: the home page address line
