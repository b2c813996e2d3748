// Times one scan mode of the program over a host folder and prints one line of figures:
// scanbench MODE FOLDER -> "MODE folders=N files=N bytes=N seconds=S peak_kib=N threads=N".
#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ScanTotals.h"
#include "WindowModes.h"
#include "platform/FindError.h"
#include "platform/NameCollator.h"
#include "platform/host/base/ProgramModule.h"
#include "platform/host/reader/HostFileSystem.h"
#include "platform/host/reader/MallocArenas.h"
#include "traversal/Traverse.h"
#include "traversal/TreeScan.h"

namespace {

class NoEvents : public EventPump {
  public:
    void ProcessMessages() override {}
};

// The walker as the folder summary runs it: every entry with mask 63 to one callback.
Totals Walk(FileSystem& fs, const std::string& start) {
    Totals totals{1};
    TFtw walker(fs);
    walker.StartPath = start;
    walker.Attributes = 63;
    walker.OnProcessFile = [&](const std::string&, const TSearchRec& info) {
        if ((info.Attr & faDirectory) == 0) {
            ++totals.Files;
            totals.Bytes += info.Size;
        } else if (info.Name != "." && info.Name != "..") {
            ++totals.Folders;
        }
        return true;
    };
    walker.Walk();
    return totals;
}

// The tree scanner as the full-tree report runs it: each file's size looked up by its path.
Totals Tree(FileSystem& fs, const std::string& start) {
    Totals totals;
    NoEvents pump;
    const NameCollator collator;
    TTreeScanner scanner(fs, collator, pump);
    scanner.SetInitialDirectory(start);
    scanner.SetFileMask("*.*");
    scanner.OnDirectoryFound = [&](TTreeScanner&) { ++totals.Folders; };
    scanner.OnFileFound = [&](TTreeScanner& sender) {
        TSearchRec rec;
        if (fs.FindFirst(sender.FileFound(), faAnyFile, rec) == kFindOk) {
            totals.Bytes += rec.Size;
        }
        fs.FindClose(rec);
        ++totals.Files;
    };
    scanner.StartSearch();
    return totals;
}

// A mode of the engine alone, or one of the window module's.
struct Mode {
    std::string_view Name;
    Totals (*Run)(FileSystem& fs, const std::string& start) = nullptr;
    const char* WindowEntry = nullptr;  // where Run is null
};

constexpr Mode kModes[] = {
    {"walk", Walk},
    {"tree", Tree},
    {"summary", nullptr, kSummaryEntry},
    {"full", nullptr, kFullTreeEntry},
};

int Usage() {
    std::fprintf(stderr, "usage: scanbench MODE FOLDER (MODE:");
    for (const Mode& mode : kModes)
        std::fprintf(stderr, " %.*s", int(mode.Name.size()), mode.Name.data());
    std::fprintf(stderr, ")\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    LimitMallocArenas();
    if (argc != 3) return Usage();
    const Mode* mode = nullptr;
    for (const Mode& candidate : kModes) {
        if (candidate.Name == argv[1]) mode = &candidate;
    }
    char folder[PATH_MAX];
    if (mode == nullptr) return Usage();
    if (::realpath(argv[2], folder) == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    const MountTable mounts = MountTable::ReadHost();
    const std::optional<DrivePath> start = mounts.DrivePathOf(folder);
    if (!start) {
        std::fprintf(stderr, "%s lies on no drive\n", folder);
        return 1;
    }
    WindowModeEntry inWindow = nullptr;
    if (mode->Run == nullptr) {
        std::string error;
        inWindow = reinterpret_cast<WindowModeEntry>(
            ProgramModuleEntry(kWindowModesModule, mode->WindowEntry, error));
        if (inWindow == nullptr) {
            std::fprintf(stderr, "scanbench: %s\n", error.c_str());
            return 1;
        }
    }
    HostFileSystem fs(mounts);

    const auto begin = std::chrono::steady_clock::now();
    Totals totals;
    if (inWindow != nullptr) {
        inWindow(fs, FormatDrivePath(*start), totals);
    } else {
        totals = mode->Run(fs, FormatDrivePath(*start));
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%s folders=%llu files=%llu bytes=%s seconds=%.3f peak_kib=%ld threads=%zu\n",
                argv[1], static_cast<unsigned long long>(totals.Folders),
                static_cast<unsigned long long>(totals.Files), totals.Bytes.Digits().c_str(),
                seconds.count(), usage.ru_maxrss, fs.ReadAheadThreads());
    return 0;
}
