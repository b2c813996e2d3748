// A part of the program kept in a module file of its own, loaded only when it is used: the
// window and the libraries it needs cost a report command nothing.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <string>

// The address of `entry` in the module at `relativePath` from the folder of the program's own
// file, the module loaded for the rest of the process; nullptr, with the loader's reason in
// `error`, when the module cannot be loaded or holds no such entry.
void* ProgramModuleEntry(const std::string& relativePath, const char* entry, std::string& error);
