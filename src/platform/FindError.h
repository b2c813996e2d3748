// Result codes of the directory search and of the folder operations (Windows numbering).
// 0 is success; 2 and 18 say only that nothing (more) matched, every other code that the
// folder itself could not be listed.
#pragma once

#include <string>

enum : int {
    kFindOk = 0,
    kErrorFileNotFound = 2,    // the folder exists but nothing matches the pattern
    kErrorPathNotFound = 3,    // the folder does not exist
    kErrorAccessDenied = 5,    // the folder exists but may not be read
    kErrorNoMoreFiles = 18,    // the search has given its last entry
    kErrorNotSameDevice = 17,  // the path crosses a link or another volume's mount point
    kErrorNotReady = 21,       // the drive does not answer
    kErrorNameTooLong = 206,   // the path is beyond what the host accepts
    kErrorIoDevice = 1117,     // any other failure of the host
};

// A short English text for a code, for error boxes.
std::string FindErrorText(int code);
