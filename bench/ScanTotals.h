// What one timed scan of the bench counted, printed as folders=, files= and bytes=.
// Folders counted include the start.
#pragma once

#include <cstdint>

#include "report/ByteTotal.h"

struct Totals {
    std::uint64_t Folders = 0;
    std::uint64_t Files = 0;
    ByteTotal Bytes = 0;
};
