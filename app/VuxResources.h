// The program's resource tables: strings, menus 2, 3 and 103, the accelerators, the tool bar
// strip, the icons and the about box template. The images are vux.qrc's, registered by its object
// as the program loads.
#pragma once

#include "Resources.h"

const CResourceTables& VuxResources();

// The tool bar's buttons and the status bar's panes, in order.
extern const UINT g_vuxToolBarButtons[10];
extern const UINT g_vuxIndicators[6];
