// When a listing of a folder still holds what the folder holds: the folder's time stamps must
// lie well before the listing was read, so that any later change moves them past that time,
// even on file systems that store times coarsely.
#pragma once

#include <sys/stat.h>

#include <ctime>

// True when `stamp` lies well before `readStart`, the real time at which the read began.
bool StampedWellBefore(const statx_timestamp& stamp, const timespec& readStart);
