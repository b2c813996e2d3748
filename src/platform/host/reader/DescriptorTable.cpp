#include "DescriptorTable.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>

#include "platform/host/base/UniqueFd.h"

void ReserveDescriptors(std::size_t count) {
    rlimit limit{};
    if (count == 0 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const std::size_t highest = std::min<std::size_t>(count, limit.rlim_cur) - 1;
    // A descriptor at the highest place grows the table to it; it closes at once.
    const UniqueFd probe(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!probe.Valid()) return;
    const UniqueFd far(::fcntl(probe.Get(), F_DUPFD_CLOEXEC, static_cast<int>(highest)));
}
