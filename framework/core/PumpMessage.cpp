/*
 * One file-level pointer holds the pump; with none installed, pumping does nothing.
 */
#include "PumpMessage.h"

namespace {
PumpFunction g_pump = nullptr;
}

void PumpOneMessage() {
    if (g_pump) g_pump();
}

PumpFunction SetMessagePump(PumpFunction pump) {
    PumpFunction old = g_pump;
    g_pump = pump;
    return old;
}
