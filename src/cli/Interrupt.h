// Ctrl+C during a report command: the first one asks the scan to stop, which it does at its
// next entry; a second one ends the process at once, as by default.
#pragma once

// Installs the handler of SIGINT.
void CatchInterrupt();
// True once SIGINT has come.
bool InterruptRaised();
