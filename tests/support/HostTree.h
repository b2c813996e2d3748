// Helpers for tests that scan a tree on the host: the tree makers of the tools folder, the
// output of a shell command, the bytes of a file, what find lists below a folder, and the
// descriptors held open below it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Everything the command writes to its standard output.
std::string Output(const std::string& command);

// The path of tools/make-tree in the source tree.
std::string MakeTreeTool();
// The path of tools/make-chain, which makes a chain of nested folders of any depth.
std::string MakeChainTool();

// All the bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::string& path);

struct FoundEntry {
    bool Folder = false;
    std::int64_t Size = 0;
};

// What find lists below a folder, keyed by the host path relative to it.
std::map<std::string, FoundEntry> FindBelow(const std::string& folder);

// How many descriptors this process holds open on `folder` and what lies below it. Only those:
// the C library opens files of its own at moments no test decides (malloc reads the count of
// CPUs from /sys when a thread that starts late makes its arena; the time zone is read again).
int DescriptorsBelow(const std::string& folder);
