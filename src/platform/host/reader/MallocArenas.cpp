#include "MallocArenas.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "ReadAhead.h"

void LimitMallocArenas() {
#ifdef M_ARENA_MAX
    // mallopt is unsafe beside other threads: this runs first thing in main, before any starts.
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    mallopt(M_ARENA_MAX, static_cast<int>(ReadAhead::kMostThreads));
#endif
}
