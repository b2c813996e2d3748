// The report commands on this host: the entry the program's start calls before anything of
// the window exists, so that no display is needed.
#pragma once

// True when the first argument names a report command ("summary" or "full").
bool IsReportCommandLine(int argc, char** argv);
// Runs it and gives the process's exit status.
int RunReportCommandLine(int argc, char** argv);
