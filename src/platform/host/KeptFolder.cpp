#include "KeptFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "CoarseClock.h"
#include "ListingFreshness.h"

bool KeptFolder::Holds(const DrivePath& asked) const {
    return asked == folder_.Asked && folder_.Fresh();
}

bool KeptFolder::Holds(std::string_view absoluteFolder) const {
    return !absoluteFolder_.empty() && absoluteFolder == absoluteFolder_ && folder_.Fresh();
}

const HeldFolder* KeptFolder::Above(const DrivePath& path) const {
    return folder_.Above(path) && folder_.Fresh() ? &folder_ : nullptr;
}

void KeptFolder::Keep(std::string_view absoluteFolder, DrivePath asked, DrivePath onDisk,
                      UniqueFd fd) {
    absoluteFolder_ = absoluteFolder;
    folder_.Asked = std::move(asked);
    folder_.OnDisk = std::make_shared<const DrivePath>(std::move(onDisk));
    folder_.Fd = std::move(fd);
    folder_.OpenedAt = CoarseMonotonicTime();
    ++generation_;
    listing_.Clear();
    hasListing_ = false;
}

void KeptFolder::Drop() {
    Release();
}

HeldFolder KeptFolder::Release() {
    ++generation_;
    listing_.Clear();
    hasListing_ = false;
    return std::move(folder_);
}

KeptFolder::State KeptFolder::Check() const {
    struct statx st {};
    if (::statx(folder_.Fd.Get(), "", AT_EMPTY_PATH, STATX_NLINK | STATX_MTIME, &st) != 0 ||
        st.stx_nlink == 0) {
        return State::Removed;
    }
    return hasListing_ && StampedWellBefore(st.stx_mtime, readStart_) ? State::Unchanged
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
