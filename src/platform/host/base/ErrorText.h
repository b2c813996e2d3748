// The system's text for an error number, as strerror gives it, but safe on any thread: the
// walk's workers and the writer report errors while other threads do the same.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <string>

std::string ErrorText(int error);
