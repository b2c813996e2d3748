// The standard descriptors 0, 1 and 2 when the process was started with one of them closed:
// each is given a stand-in at start, so that no file the program opens takes its number.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <string>

// Opens /dev/null by path only on each of 0, 1 and 2 that is closed: a later open cannot get
// that number (and a message meant for standard error cannot land in a log), while reading or
// writing the stand-in still fails as on a closed descriptor. Call before anything opens a file.
void FillClosedStandardDescriptors();

// True when `fd` is 0, 1 or 2 and was closed at start: it holds its stand-in.
bool IsClosedStandardDescriptor(int fd);

// "standard output is closed" for 1, and so for 0 and 2.
std::string ClosedDescriptorText(int fd);
