// Follows the path of a file to be written (or of a folder to be made) piece by piece, as the
// kernel would, with the rule for links in shared folders built in whatever the host's settings:
// a link is followed only when this user owns it, when its folder is not sticky and writable by
// all, or when the link's owner owns that folder. So no other user can lead the writer to a file
// of his choice, nor make it create a folder where he wants one.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <sys/stat.h>

#include <string>

#include "platform/host/base/UniqueFd.h"

class LinkWalk {
  public:
    // `hostPath` names the file in messages; it outlives the walk.
    explicit LinkWalk(const std::string& hostPath) : hostPath_(hostPath) {}

    // The folder `path` names (O_PATH), from `start` unless it is absolute. Every link on the
    // way is followed by the rule; with `followLast` false a link as the last piece is refused,
    // as O_NOFOLLOW refuses it. `inLink` says that the path is a link's text, whose missing
    // folder is "The link leads to no file". Throws WriteError.
    UniqueFd Folder(int start, std::string path, bool followLast, bool inLink);
    // As Folder with `followLast` false, from the root or the working folder, but each missing
    // folder on the way is made with `mode` first; never one that a link's text names, which
    // must lead to a folder that stands (as for mkdir -p). Throws WriteError.
    UniqueFd MakeFolder(const std::string& path, mode_t mode);
    // The text of the link `name` in `folder`, `link` its lstat, once the rule allows it to be
    // followed and it is not one link too many. Throws WriteError.
    std::string Follow(int folder, const std::string& name, const struct stat& link);

  private:
    [[noreturn]] void Fail(int error) const;

    const std::string& hostPath_;
    int links_ = 0;
    mode_t makeMode_ = 0;  // 0: nothing is made
};

// True when `folder` lies on the process file system (/proc), whose links the kernel makes.
bool OnProcessFileSystem(int folder);
