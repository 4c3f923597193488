// PumpOneMessage: lets the desktop program dispatch waiting events from inside long loops over
// lists. Without an installed pump (headless code, vuxconv, tests) it does nothing.
#pragma once

using PumpFunction = void (*)();

// Dispatches at most one waiting event through the installed pump.
void PumpOneMessage();

// Installs the pump (nullptr removes it); returns the previous one.
PumpFunction SetMessagePump(PumpFunction pump);
