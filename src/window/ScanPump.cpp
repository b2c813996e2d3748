#include "ScanPump.h"

void ScanPump::ProcessMessages() {
    if (lastPump_.isValid() && lastPump_.elapsed() < kPaceMs) return;
    pump_.ProcessMessages();
    // The pace counts from the end: a handler may have held a box open for a while.
    lastPump_.start();
}
