// Where a worker read a folder ahead of the walk: in which folder and by which name it opened
// it, after which of the walk's searches began, and what the folder was as it opened it. By it the
// walk takes the listing without a look of its own at the folder (FolderCache.h says when).
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstdint>
#include <string>

#include "FolderState.h"

struct ReadOrigin {
    std::uint64_t Key = 0;    // of the read (ReadKey): the folder's path and the detail
    FolderId Parent;          // the folder it was opened in, by its descriptor
    std::string Name;         // its name on disk there
    std::uint64_t Since = 0;  // the walk's latest search begun before the folder was opened
    FolderState State;        // the folder as it was opened, before its first entry was read
};
