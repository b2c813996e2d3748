#include "StampWait.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <thread>

namespace {

std::int64_t Nanoseconds(std::int64_t seconds, std::int64_t nanoseconds) {
    return seconds * 1'000'000'000 + nanoseconds;
}

}  // namespace

void AwaitClockPast(const std::vector<std::string>& hostFolders) {
    std::int64_t latest = 0;
    for (const std::string& folder : hostFolders) {
        struct statx st {};
        if (::statx(AT_FDCWD, folder.c_str(), 0, STATX_MTIME | STATX_CTIME, &st) != 0) continue;
        latest = std::max({latest, Nanoseconds(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec),
                           Nanoseconds(st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec)});
    }
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (Nanoseconds(now.tv_sec, now.tv_nsec) > latest) return;
        std::this_thread::yield();
    }
}
