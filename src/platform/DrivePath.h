// Drive paths ("C:\Data\X") as parsed values, shared by every file system of the program:
// resolving the path forms, splitting a search specification, formatting.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DrivePath {
    char Drive = 'c';                     // lower case
    std::vector<std::string> Components;  // folders below the root; none is empty
    bool operator==(const DrivePath&) const = default;
};

// A search specification cut at its last "\": the folder and the pattern after it, as views of
// the specification. "C:\Data\*.*" gives "C:\Data\" and "*.*"; an empty pattern matches
// nothing.
struct SplitSpecification {
    std::string_view Folder;
    std::string_view Pattern;
};
SplitSpecification SplitSpec(std::string_view spec);

// Resolves the path forms: "X:\a\b" and "X:\" (absolute), "X:" and "X:a" (from drive X's
// remembered folder), "\a" (from the working folder's drive root), "a" (from the working
// folder). Doubled separators are read as one; "." stays and ".." goes up (never above the
// root). A letter outside a to z gives nothing. `driveDirectory` gives a drive's remembered
// folder.
std::optional<DrivePath> ResolveDrivePath(std::string_view path, const DrivePath& workingFolder,
                                          const std::function<DrivePath(char)>& driveDirectory);

// True for the absolute form "X:\...", which names the same folder whatever the working and
// remembered folders are.
bool IsAbsoluteDrivePath(std::string_view path);

// "C:\" for a root, "C:\a\b" below it; the letter in upper case.
std::string FormatDrivePath(const DrivePath& path);
