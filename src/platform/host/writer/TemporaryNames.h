// The names of the writer's temporary files beside their targets: each says which process made
// it, so that a later run can tell its own abandoned ones (left by a kill) and remove them.
#pragma once

#ifndef BRACKENFELL_HOST_WRITER
#error "a header of the host's writer room: only what links platform_host_writer may include it"
#endif

#include <string>

// A name for a temporary file of this process that no other file has yet, short enough for any
// target: `.brackenfell-PID-RANDOM.tmp`.
std::string TemporaryName();

// Removes from `folder` the temporary files this user's processes left there when they ended
// before they could rename or remove them: regular files of this user named by TemporaryName
// for a process that no longer runs. Any other file stays, and so does anything that cannot be
// looked at.
void RemoveAbandonedTemporaries(int folder);
