// TTreeScanner walks a folder tree depth-first and reports each folder when it is entered and
// when its sub-tree is done, and each matching file, files first and both sorted by name.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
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

    // The comparison that orders the names of each folder.
    const NameCollator& Collator() const { return collator_; }

    // Runs the whole search; returns when it is over or stopped.
    void StartSearch();

    // The search goes on entering folders while this is true; a client clears it to stop.
    bool FContinueSearch = false;

  private:
    // A folder the walk has entered and not yet left: the names of its sub-folders, each with
    // its "\", and the next one to visit. Its path is the start of the walk's path.
    struct OpenFolder {
        std::vector<std::string> SubFolders;
        std::size_t Next = 0;
        std::size_t PathLength = 0;
    };

    // One folder visit up to its sub-folders: the pump, the folder's event and its files.
    // A folder it enters joins `open`, which keeps its sub-folders for the walk to visit.
    void EnterFolder(std::string& path, std::vector<OpenFolder>& open);
    // The entries of `folder` + `pattern`: sub-folders, each with its "\\", to `subFolders`,
    // and files to `files`, where those are given. The search uses the mask 63, so it skips
    // no entry for its bits. `folder` is lent for the search's specification and given back as
    // it was. True when the file system gave them in order: the files are then reported at
    // once, in that order, and `files` stays empty. Files go into blocks: a folder of many
    // files never holds a list grown by doubling.
    bool Search(std::string& folder, std::string_view pattern, std::vector<std::string>* subFolders,
                std::deque<std::string>* files);
    // Fires OnFileFound for the file `name` of `folder`.
    void ReportFile(const std::string& folder, std::string_view name);
    // Sorts a list of names of one folder unless `sorted`, and of identical names keeps one.
    template <class Names>
    void Sort(Names& names, bool sorted) const;

    FileSystem& fs_;
    const NameCollator& collator_;
    EventPump& pump_;
    std::string FFileFound;
    std::string FInitialDirectory;
    std::string FFileMask;
    bool FSearchInProgress = false;
};
