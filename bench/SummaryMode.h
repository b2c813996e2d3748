// The bench's summary mode: the real main window, offscreen, runs the top-level folder
// summary over a host folder; the completion box is answered at once.
#pragma once

#include <string>

#include "ScanTotals.h"

class FileSystem;

// `start` is a drive path. Gives the summary's totals of files and bytes, and its folders.
Totals Summary(FileSystem& fs, const std::string& start);
