// The drive panel's figures: a drive's total size and free space in GB of this program
// (1024 × 1,024,000 bytes), computed in the order that makes the labels exact.
#pragma once

#include <string>

#include "platform/FileSystem.h"
#include "report/NumberText.h"

struct DriveGigabytes {
    double Total = 0;
    double Free = 0;
};

// From the four counts of the space query (all 0 when it failed).
DriveGigabytes DriveSpaceInGB(const DiskSpace& space);

// The text of a GB label, e.g. "2.0480 GB".
std::string GigabyteText(double gb, const Separators& separators);
