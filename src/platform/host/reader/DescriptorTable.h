// The process's table of open descriptors, made room in before threads share it: the kernel
// grows the table by doublings, and a growth while threads share it waits for a grace period
// of every CPU, stalling each thread that opens or closes a file meanwhile. The read-ahead
// holds hundreds of folders open at once, so it makes that room once, before its workers start.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstddef>

// Grows the table to hold `count` descriptors (no more than the limit of open files allows);
// the descriptors themselves are left as they are.
void ReserveDescriptors(std::size_t count);
