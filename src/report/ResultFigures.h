// The figures behind a scan's texts, for a table of plain numbers: a row's sub-folders, files
// and bytes, and the three totals.
#pragma once

#include <cstdint>

#include "ByteTotal.h"

struct RowFigures {
    std::int64_t SubFolders = 0;
    std::int64_t Files = 0;
    ByteTotal Bytes;
};

struct TotalsFigures {
    std::int64_t Folders = 0;
    std::int64_t Files = 0;
    ByteTotal Bytes;
};
