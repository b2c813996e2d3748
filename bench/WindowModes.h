// The bench's modes that run the real main window, in a module of their own (scanbench-window.so
// beside scanbench) that scanbench loads only for them, as the program loads its window: the
// walk and the tree scanner run without Qt's libraries, as the report commands do.
#pragma once

#include <string>

#include "ScanTotals.h"

class FileSystem;

// `start` is a drive path: the summary's or the full-tree report's totals into `totals`.
extern "C" void ScanbenchSummary(FileSystem& fs, const std::string& start, Totals& totals);
extern "C" void ScanbenchFullTree(FileSystem& fs, const std::string& start, Totals& totals);

using WindowModeEntry = void (*)(FileSystem& fs, const std::string& start, Totals& totals);
inline constexpr const char* kWindowModesModule = "scanbench-window.so";
inline constexpr const char* kSummaryEntry = "ScanbenchSummary";
inline constexpr const char* kFullTreeEntry = "ScanbenchFullTree";
