#include "KeptFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// How long a kept folder serves searches of its path.
constexpr std::int64_t kFreshNanoseconds = 1'000'000'000;
// The coarsest time stamps of the file systems in use (FAT keeps two seconds), with room for
// the kernel's coarse clock.
constexpr std::int64_t kStampSlackNanoseconds = 2'100'000'000;

std::int64_t Nanoseconds(const timespec& t) {
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

timespec Now(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return now;
}

}  // namespace

timespec CoarseRealTime() {
    return Now(CLOCK_REALTIME_COARSE);
}

bool KeptFolder::Fresh() const {
    return fd_.Valid() &&
           Nanoseconds(Now(CLOCK_MONOTONIC_COARSE)) - Nanoseconds(openedAt_) < kFreshNanoseconds;
}

bool KeptFolder::Holds(const DrivePath& asked) const {
    return asked == asked_ && Fresh();
}

bool KeptFolder::Holds(std::string_view absoluteFolder) const {
    return !absoluteFolder_.empty() && absoluteFolder == absoluteFolder_ && Fresh();
}

void KeptFolder::Keep(std::string_view absoluteFolder, DrivePath asked, DrivePath onDisk,
                      UniqueFd fd) {
    absoluteFolder_ = absoluteFolder;
    asked_ = std::move(asked);
    onDisk_ = std::make_shared<const DrivePath>(std::move(onDisk));
    fd_ = std::move(fd);
    openedAt_ = Now(CLOCK_MONOTONIC_COARSE);
    ++generation_;
    listing_.Clear();
    hasListing_ = false;
}

void KeptFolder::Drop() {
    fd_.Reset();
    ++generation_;
    listing_.Clear();
    hasListing_ = false;
}

KeptFolder::State KeptFolder::Check() const {
    struct statx st {};
    if (::statx(fd_.Get(), "", AT_EMPTY_PATH, STATX_NLINK | STATX_MTIME, &st) != 0 ||
        st.stx_nlink == 0) {
        return State::Removed;
    }
    const timespec changed{st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec};
    return hasListing_ && Nanoseconds(changed) + kStampSlackNanoseconds < Nanoseconds(readStart_)
               ? State::Unchanged
               : State::Changed;
}

Listing KeptFolder::KeepListing(Listing listing, const timespec& readStart) {
    std::swap(listing_, listing);
    hasListing_ = true;
    readStart_ = readStart;
    listing.Clear();
    return listing;
}

Listing KeptFolder::TakeListing(Listing storage) {
    hasListing_ = false;
    std::swap(listing_, storage);
    return storage;
}
