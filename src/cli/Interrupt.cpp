#include "Interrupt.h"

#include <csignal>

namespace {

// A signal handler can only reach a flag of static storage.
volatile std::sig_atomic_t raised = 0;

extern "C" void OnInterrupt(int) {
    raised = 1;
}

}  // namespace

void CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Reads in progress go on; the handler is used once, so the second Ctrl+C ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

bool InterruptRaised() {
    return raised != 0;
}
