// Sets how many malloc arenas the process keeps, before any thread starts.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

// At most one arena for each read-ahead worker the program starts by default: each worker
// allocates its listings in an arena of its own instead of waiting for another's lock, and
// no more arenas keep what the walk frees of them.
void LimitMallocArenas();
