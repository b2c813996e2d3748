// The reason a file cannot be written, for the writer's messages and the folders it reaches.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <string>

// The text of an errno for a message; "Access is denied" for a refused permission.
std::string WriteFailureReason(int error);
