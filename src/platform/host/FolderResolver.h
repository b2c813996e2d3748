// Opens a folder of a drive by its names without following a link or leaving the drive's
// volume; a name missing exactly is looked up again without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DirectoryReader.h"
#include "HeldFolder.h"
#include "UniqueFd.h"

// The open root folder of a drive and the volume it lies on.
struct DriveRoot {
    UniqueFd Fd;
    std::uint64_t Volume = 0;
};

class FolderResolver {
  public:
    // `useOpenat2` takes the kernel's resolution with its own link and mount checks; without
    // it each name is opened on its own, with O_NOFOLLOW and a volume check.
    FolderResolver(DirectoryReader& reader, bool useOpenat2);

    // True when this kernel offers openat2.
    static bool Openat2Available();

    // Opens the folder `names` below `root` with `flags` (O_RDONLY or O_PATH). Returns kFindOk,
    // the descriptor in `folder` and in `names` the names as they are on disk, or an error
    // code: a link or a mount point on the way gives kErrorNotSameDevice.
    int Open(const DriveRoot& root, std::vector<std::string>& names, int flags, UniqueFd& folder);
    // The same, opening the names below `start`, a folder of the drive above them, when they
    // are there exactly; else, as when `start` was removed, from the root.
    int Open(const DriveRoot& root, const HeldFolder& start, std::vector<std::string>& names,
             int flags, UniqueFd& folder);

  private:
    // Opens the names from `first` on below `at`, each exactly as it is; returns the
    // descriptor or -errno.
    int OpenExactly(const DriveRoot& root, int at, const std::vector<std::string>& names,
                    std::size_t first, int flags) const;
    // Opens the folder `hostName` inside `at`; returns the descriptor or -errno.
    int OpenChild(const DriveRoot& root, int at, const char* hostName, int flags) const;
    int OpenByEachName(const DriveRoot& root, std::vector<std::string>& names, int flags,
                       UniqueFd& folder);

    DirectoryReader& reader_;
    bool useOpenat2_;
};
