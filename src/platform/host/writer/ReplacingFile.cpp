#include "ReplacingFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "TemporaryNames.h"

namespace {

// A new file gets the mode the user's umask gives; a replacing one starts private and takes
// the replaced file's mode at Commit.
mode_t StartingMode(const StandingFile& standing) {
    return standing.Exists ? 0600 : 0666;
}

}  // namespace

ReplacingFile::ReplacingFile(HostFileCalls& calls, WritePlace place, FileTarget target,
                             const StandingFile& standing, const std::string& hostPath)
    : calls_(calls),
      place_(std::move(place)),
      target_(target),
      bytes_(calls,
             OpenTemporary(calls, place_.Folder.Get(), StartingMode(standing), hostPath, tempName_),
             hostPath, true),
      identity_(IdentityOf(place_, standing, hostPath)) {}

ReplacingFile::~ReplacingFile() {
    if (!tempName_.empty()) ::unlinkat(place_.Folder.Get(), tempName_.c_str(), 0);
}

void ReplacingFile::Prepare() {
    if (prepared_) return;
    // What stands at the name now decides, not what stood there when the file was begun.
    TakeOwnerAndMode(InspectWritePlace(calls_, place_, target_, bytes_.HostPath()));
    if (::fsync(bytes_.Fd()) != 0) bytes_.Fail(errno);
    if (tempName_.empty()) LinkTemporary();
    prepared_ = true;
}

void ReplacingFile::Commit() {
    if (committed_) throw WriteError(bytes_.HostPath(), "The file was written already");
    Prepare();
    // The file replaced is freed when its last reference goes, which for a big one (a log of
    // hundreds of megabytes) takes the kernel a while: this reference goes last, on a thread
    // of its own, so that the rename does not keep the window waiting for it.
    UniqueFd replaced(
        ::openat(place_.Folder.Get(), place_.Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (calls_.RenameAt(place_.Folder.Get(), tempName_.c_str(), place_.Folder.Get(),
                        place_.Name.c_str()) != 0) {
        bytes_.Fail(errno);  // the destructor removes the temporary name
    }
    tempName_.clear();
    committed_ = true;
    // The rename itself reaches the disk with the folder; a folder that cannot be read
    // cannot be synced, and the file is in place all the same.
    const UniqueFd folder(::openat(place_.Folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid()) ::fsync(folder.Get());
    if (!replaced.Valid()) return;
    try {
        std::thread([old = std::move(replaced)] {}).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the file is in place all the same, and this one waits instead.
    }
}

void ReplacingFile::TakeOwnerAndMode(const StandingFile& standing) {
    if (!standing.Exists) return;
    if (standing.Owner != ::geteuid() || standing.Group != ::getegid()) {
        // Only root may give a file away; a member of the group may still give it the group.
        // When neither is allowed, the file stays this user's.
        [[maybe_unused]] const bool given =
            ::fchown(bytes_.Fd(), standing.Owner, standing.Group) == 0 ||
            ::fchown(bytes_.Fd(), static_cast<uid_t>(-1), standing.Group) == 0;
    }
    // After the owner, since a change of owner clears the set-user and set-group bits.
    if (::fchmod(bytes_.Fd(), standing.Mode & 07777) != 0) bytes_.Fail(errno);
}

void ReplacingFile::LinkTemporary() {
    const std::string proc = "/proc/self/fd/" + std::to_string(bytes_.Fd());
    for (;;) {
        std::string name = TemporaryName();
        if (::linkat(AT_FDCWD, proc.c_str(), place_.Folder.Get(), name.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            tempName_ = std::move(name);
            return;
        }
        if (errno != EEXIST) bytes_.Fail(errno);
    }
}
