// The window's side of the program: the command line as the window reads it, then the window.
// It lives in a module of its own that the program's start loads only when no report command
// is asked for, so that a command never loads Qt's libraries.
#pragma once

// Returns the process's exit status.
extern "C" int BrackenfellWindowProgram(int argc, char** argv);

using WindowProgramEntry = int (*)(int argc, char** argv);
inline constexpr const char* kWindowProgramEntry = "BrackenfellWindowProgram";
