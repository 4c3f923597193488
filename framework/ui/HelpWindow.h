// The help window: the program's help page, an HTML file, in a window of its own beside the main
// window, which the user keeps open while working.
#pragma once

#include "WinTypes.h"

// Shows the page at lpszPath (a file or a Qt resource path such as ":/app/help.html"); a second
// call brings the same window to the front. FALSE when the page cannot be read.
BOOL AfxShowHelpPage(const char* lpszPath);
