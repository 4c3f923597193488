// The program's resource tables: strings, menus 2, 3 and 103, the accelerators, the tool bar
// strip, the icons and the about box template.
#pragma once

#include "Resources.h"

const CResourceTables& VuxResources();

// Registers the bundled artwork (tool bar strip, icons) with Qt's resource system; needed once
// before the first window, since the images sit in a static library.
void VuxInitArtwork();

// The tool bar's buttons and the status bar's panes, in order.
extern const UINT g_vuxToolBarButtons[10];
extern const UINT g_vuxIndicators[5];
