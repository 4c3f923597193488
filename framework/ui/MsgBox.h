// Message boxes with the application's title as caption, in the dialog colours.
#pragma once

#include "StdIds.h"
#include "WinTypes.h"

class QWidget;

// Shows lpszText (UTF-8) with the buttons of nType (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL,
// plus an MB_ICON…) and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO). Escape answers
// IDCANCEL (IDNO for MB_YESNO). Owned by the main window when there is one.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with a string-table text.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = ~0u);
// The general form: caption null means the application title; pParent null means the main window.
int AfxShowMessageBox(QWidget* pParent, const char* lpszText, const char* lpszCaption, UINT nType);
