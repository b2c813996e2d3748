// The program's start: the command line first, which needs no display, then the window, from a
// module loaded only now.
#include <clocale>
#include <cstdio>
#include <string>

#include "ReportCommandLine.h"
#include "WindowProgram.h"
#include "platform/host/base/ProgramModule.h"
#include "platform/host/base/StandardDescriptors.h"
#include "platform/host/reader/MallocArenas.h"

int main(int argc, char** argv) {
    FillClosedStandardDescriptors();
    LimitMallocArenas();
    // The regional settings and the collation follow the user's environment, in the window and
    // the report commands alike. No other thread exists yet to read the locale meanwhile.
    std::setlocale(LC_ALL, "");  // NOLINT(concurrency-mt-unsafe)
    // The report commands run before anything of the window exists: they need no display.
    if (IsReportCommandLine(argc, argv)) return RunReportCommandLine(argc, argv);
    std::string error;
    void* entry = ProgramModuleEntry(BRACKENFELL_WINDOW_MODULE, kWindowProgramEntry, error);
    if (entry == nullptr) {
        std::fprintf(stderr, "brackenfell: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    return reinterpret_cast<WindowProgramEntry>(entry)(argc, argv);
}
