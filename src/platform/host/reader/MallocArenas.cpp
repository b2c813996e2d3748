#include "MallocArenas.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "ReadAhead.h"

void LimitMallocArenas() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, static_cast<int>(ReadAhead::kMostThreads));
#endif
}
