// The bench's full-tree mode: the real main window, offscreen, runs the full-tree report with
// its log file over a host folder.
#pragma once

#include <string>

#include "ScanTotals.h"

class FileSystem;

// `start` is a drive path. Gives the report's folders, files and bytes at its end.
Totals FullTree(FileSystem& fs, const std::string& start);
