// How the reader's threads are started: the read-ahead's workers and the nested count's
// threads alike, so that a test can refuse any start, as a limit of tasks does.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <functional>

// Runs `work` on a new thread of its own; false when the system grants none.
using ThreadStarter = std::function<bool(std::function<void()> work)>;

// Runs `work` on a thread started by `start`, or on a detached std::thread when `start` is
// empty; false when none is granted (the system's EAGAIN: a limit of tasks or of memory).
bool StartThread(const ThreadStarter& start, std::function<void()> work);
