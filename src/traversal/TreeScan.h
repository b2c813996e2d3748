// TTreeScanner walks a folder tree depth-first and reports each folder when it is entered and
// when its sub-tree is done, and each matching file, files first and both sorted by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EventPump.h"
#include "platform/SearchRec.h"

class FileSystem;
class NameCollator;
class TTreeScanner;

// A handler bound to an object, called with the sender only.
using TNotifyEvent = std::function<void(TTreeScanner& Sender)>;

class TTreeScanner {
  public:
    TTreeScanner(FileSystem& fs, const NameCollator& collator, EventPump& pump);

    TNotifyEvent OnDirectoryFound;
    TNotifyEvent OnDirectoryDone;
    TNotifyEvent OnFileFound;

    // The path being reported: folders end in "\", files do not.
    const std::string& FileFound() const { return FFileFound; }
    bool SearchInProgress() const { return FSearchInProgress; }
    const std::string& InitialDirectory() const { return FInitialDirectory; }
    void SetInitialDirectory(std::string value) { FInitialDirectory = std::move(value); }
    const std::string& FileMask() const { return FFileMask; }
    void SetFileMask(std::string value) { FFileMask = std::move(value); }

    // Runs the whole search; returns when it is over or stopped.
    void StartSearch();

    // The search goes on entering folders while this is true; a client clears it to stop.
    bool FContinueSearch = false;

  private:
    void ScanDirectory(const std::string& path);
    // The sorted paths (folder + name + suffix) of the entries of one search that `accept`
    // takes. The search uses the mask 63, so it skips no entry for its bits.
    std::vector<std::string> List(const std::string& folder, const std::string& pattern,
                                  bool (*accept)(const TSearchRec&), const char* suffix) const;

    FileSystem& fs_;
    const NameCollator& collator_;
    EventPump& pump_;
    std::string FFileFound;
    std::string FInitialDirectory;
    std::string FFileMask;
    bool FSearchInProgress = false;
};
