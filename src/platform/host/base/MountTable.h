// The host's mounted file systems as drives: "/" is C:, every other one that holds files takes
// the next letter in the order of its mount point; all mount points are kept for the link rule.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrivePath.h"
#include "platform/FileSystem.h"

class MountTable {
  public:
    // Tells whether a host path is a folder (a bind mount may also sit on a single file).
    using FolderTest = std::function<bool(const std::string& hostPath)>;

    // Builds the table from the text of /proc/self/mountinfo.
    static MountTable Parse(std::string_view mountInfo, const FolderTest& isFolder);
    // Reads the table of this process.
    static MountTable ReadHost();

    const std::vector<DriveInfo>& Drives() const { return drives_; }
    // The drive of a letter (lower case), if there is one.
    const DriveInfo* Drive(char letter) const;
    // True when `hostPath` (absolute, no trailing "/") is the mount point of a file system.
    bool IsMountPoint(std::string_view hostPath) const;
    // True when some mount point lies strictly below the folder `hostPath`.
    bool HasMountBelow(std::string_view hostPath) const;

    // The drive path of an absolute host path, with its names decoded; nothing when the file
    // system that holds it has no letter.
    std::optional<DrivePath> DrivePathOf(std::string_view hostPath) const;
    // The host path of a drive path, with its names encoded; empty when the drive is unknown.
    std::string HostPathOf(const DrivePath& path) const;

  private:
    std::vector<DriveInfo> drives_;
    std::vector<std::string> mountPoints_;  // every mount point, sorted, without duplicates
};
