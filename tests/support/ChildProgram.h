// Runs a program as a child process the way a test needs to start it: in a working folder
// given by its descriptor (deeper than any path can name), with standard descriptors closed.
#pragma once

#include <set>
#include <string>
#include <vector>

struct ChildStart {
    int Folder = -1;       // the open working folder; -1 keeps the test's own
    std::set<int> Closed;  // among 0, 1 and 2
};

struct ChildEnded {
    int ExitCode = -1;  // -1 when it did not exit by itself
    std::string Out;    // what it wrote to standard output and error, unless closed
    std::string Err;
};

// `argv` holds the program's path first.
ChildEnded RunChild(const std::vector<std::string>& argv, const ChildStart& start = {});
