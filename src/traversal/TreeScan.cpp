#include "TreeScan.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "platform/NameCollator.h"

namespace {

// Clears the in-progress flag however the search ends, so a client never sees a search
// running that an exception has already left.
class InProgressScope {
  public:
    explicit InProgressScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~InProgressScope() { flag_ = false; }
    InProgressScope(const InProgressScope&) = delete;
    InProgressScope& operator=(const InProgressScope&) = delete;

  private:
    bool& flag_;
};

// A pattern is a name pattern only: one that holds a separator could reach another folder.
bool NamesFiles(const std::string& mask) {
    return !mask.empty() && mask.find_first_of("\\/") == std::string::npos;
}

bool IsSubFolder(const TSearchRec& rec) {
    return (rec.Attr & faDirectory) != 0 && rec.Name != "." && rec.Name != "..";
}

bool IsFile(const TSearchRec& rec) {
    return (rec.Attr & (faDirectory | faVolumeID)) == 0;
}

// A copy runs: a handler may assign a new handler to the event that is calling it.
void Fire(TNotifyEvent event, TTreeScanner& sender) {
    if (event) event(sender);
}

}  // namespace

TTreeScanner::TTreeScanner(FileSystem& fs, const NameCollator& collator, EventPump& pump)
    : fs_(fs), collator_(collator), pump_(pump) {}

void TTreeScanner::StartSearch() {
    const InProgressScope inProgress(FSearchInProgress);
    FFileFound.clear();
    if (FInitialDirectory.empty()) FInitialDirectory = fs_.CurrentDirectory();
    if (!FInitialDirectory.ends_with('\\')) FInitialDirectory += '\\';
    FContinueSearch = true;
    // A copy: a handler may set InitialDirectory while the search runs.
    const std::string start = FInitialDirectory;
    ScanDirectory(start);
}

void TTreeScanner::ScanDirectory(const std::string& path) {
    pump_.ProcessMessages();
    if (!FContinueSearch) return;
    FFileFound = path;
    Fire(OnDirectoryFound, *this);

    // The folder list lives on the heap through the whole visit; the file list is gone before
    // the walk descends, so a deep tree holds one folder list per open level.
    const std::vector<std::string> folders = List(path, "*.*", IsSubFolder, "\\");
    if (NamesFiles(FFileMask)) {
        const std::vector<std::string> files = List(path, FFileMask, IsFile, "");
        for (const std::string& file : files) {
            FFileFound = file;
            Fire(OnFileFound, *this);
        }
    }
    for (const std::string& folder : folders) ScanDirectory(folder);
    Fire(OnDirectoryDone, *this);
}

std::vector<std::string> TTreeScanner::List(const std::string& folder, const std::string& pattern,
                                            bool (*accept)(const TSearchRec&),
                                            const char* suffix) const {
    // All paths of one list start with the folder's, which leaves their order to the names
    // and suffix: those are sorted, and the paths made from them after.
    std::vector<std::string> names;
    TSearchRec rec;
    if (fs_.FindFirst(folder + pattern, faAnyFile, rec, SearchDetail::Kind) != kFindOk) return {};
    const SearchScope search(fs_, rec);
    do {
        if (accept(rec)) names.push_back(rec.Name + suffix);
    } while (fs_.FindNext(rec) == kFindOk);

    // One sort per folder gives the order that inserting one by one would: the comparison
    // ties only identical names, and of those one stays.
    std::sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
        return collator_.Compare(a, b) < 0;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> paths(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        paths[i].reserve(folder.size() + names[i].size());
        paths[i].append(folder).append(names[i]);
    }
    return paths;
}
