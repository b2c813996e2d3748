// The account a scan by disk usage gives of a drive: its used bytes, as the file system reports
// them, against the bytes the scan counted, and what the difference is made of as far as the
// scan can know. One line on standard error at the end of the command.
#pragma once

#include <cstdint>
#include <string>

#include "report/ByteTotal.h"

struct DiskAccount {
    std::string Drive;       // as the drive selector shows it: "c: [/]"
    std::uint64_t Used = 0;  // the drive's used bytes: blocks less free blocks
    ByteTotal Files;         // the files' blocks, each file once
    ByteTotal Folders;       // the folders' own blocks, below the scanned one
    std::string Outside;     // the scanned folder's host path when it is not the drive's root
    std::int64_t Unreadable = 0;
    std::int64_t MountPoints = 0;
};

// "brackenfell: c: [/] used 1000 bytes = 800 in files + 100 in folders + 100 not counted (...)",
// the parts in plain digits, the last what the used bytes hold beyond the other two, which the
// bracket names.
std::string DiskAccountLine(const DiskAccount& account);
