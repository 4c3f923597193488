// The message pump and web addresses.
#pragma once

#include "PumpMessage.h"
#include "WinTypes.h"

// Installs the time-sliced pump behind PumpOneMessage (framework/core/PumpMessage.h): a call
// processes waiting events only when nMillis or more have passed since the last pass, and costs a
// clock read otherwise. CWinApp installs it with the default interval.
void AfxInstallMessagePump(int nMillis = 40);
// How many event passes the pump has made (for tests and benchmarks).
unsigned long AfxPumpPassCount();

// Opens an http or https address in the user's browser; any other address is refused (FALSE).
// Returns once the request is handed to the desktop.
BOOL AfxOpenWebAddress(const char* lpszUrl);
