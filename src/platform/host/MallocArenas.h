// Sets how many malloc arenas the process keeps, before any thread starts.
#pragma once

// At most one arena for each read-ahead worker the program starts by default: each worker
// allocates its listings in an arena of its own instead of waiting for another's lock, and
// no more arenas keep what the walk frees of them.
void LimitMallocArenas();
