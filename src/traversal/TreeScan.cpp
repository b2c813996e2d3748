#include "TreeScan.h"

#include <algorithm>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "platform/NameCollator.h"

namespace {

// The pattern of the folder pass, which every name matches.
constexpr std::string_view kEveryName = "*.*";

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
// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy is the point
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

    // The walk keeps one path, which grows by a name on the way down and shrinks on the way
    // up, and a stack of the open folders in place of recursion: memory grows with the
    // entries of the open folders and the length of the path, and no depth of folders can
    // exhaust the thread's stack. A copy of the start: a handler may set InitialDirectory.
    std::string path = FInitialDirectory;
    std::vector<OpenFolder> open;
    EnterFolder(path, open);
    while (!open.empty()) {
        OpenFolder& folder = open.back();
        if (folder.Next < folder.SubFolders.size()) {
            path.resize(folder.PathLength);
            path += folder.SubFolders[folder.Next++];
            EnterFolder(path, open);
        } else {
            open.pop_back();
            Fire(OnDirectoryDone, *this);
        }
    }
}

void TTreeScanner::EnterFolder(std::string& path, std::vector<OpenFolder>& open) {
    pump_.ProcessMessages();
    if (!FContinueSearch) return;
    FFileFound = path;
    Fire(OnDirectoryFound, *this);

    // The folder's sub-folders wait on the stack through its whole visit; its files are
    // reported, and their list gone, before the walk descends. A file mask that is the folder
    // pattern itself makes the two searches the same: one of them gives both lists.
    OpenFolder folder{{}, 0, path.size()};
    std::deque<std::string> files;
    bool foldersSorted = false;
    if (FFileMask == kEveryName) {
        foldersSorted = Search(path, kEveryName, &folder.SubFolders, &files);
    } else {
        foldersSorted = Search(path, kEveryName, &folder.SubFolders, nullptr);
        if (NamesFiles(FFileMask)) Search(path, FFileMask, nullptr, &files);
    }
    Sort(folder.SubFolders, foldersSorted);
    Sort(files, false);
    for (const std::string& file : files) ReportFile(path, file);
    open.push_back(std::move(folder));
}

void TTreeScanner::ReportFile(const std::string& folder, std::string_view name) {
    FFileFound.assign(folder).append(name);
    Fire(OnFileFound, *this);
}

bool TTreeScanner::Search(std::string& folder, std::string_view pattern,
                          std::vector<std::string>* subFolders, std::deque<std::string>* files) {
    TSearchRec rec;
    const std::size_t folderLength = folder.size();
    folder += pattern;
    // The file system orders the names where it can, off this thread; else they are sorted here.
    int found = kFindOk;
    const bool sorted =
        fs_.FindFirstCollated(folder, faAnyFile, collator_, rec, SearchDetail::Kind, found);
    if (!sorted) found = fs_.FindFirst(folder, faAnyFile, rec, SearchDetail::Kind);
    folder.resize(folderLength);
    if (found != kFindOk) return sorted;
    const SearchScope search(fs_, rec);
    // In order, each file is reported as the search gives it, once of identical names: the
    // search holds the entries as they were when it began, so the list is whole before the
    // first file's event, as one copied out would be.
    bool reported = false;
    do {
        if (subFolders != nullptr && IsSubFolder(rec)) subFolders->push_back(rec.Name + '\\');
        if (files == nullptr || !IsFile(rec)) continue;
        if (!sorted) {
            files->push_back(rec.Name);
        } else if (!reported || std::string_view(FFileFound).substr(folderLength) != rec.Name) {
            ReportFile(folder, rec.Name);
            reported = true;
        }
    } while (fs_.FindNext(rec) == kFindOk);
    return sorted;
}

template <class Names>
void TTreeScanner::Sort(Names& names, bool sorted) const {
    // All paths of one list start with the folder's, which leaves their order to the names
    // and suffix. One sort per folder gives the order that inserting one by one would: the
    // comparison ties only identical names, and of those one stays.
    if (!sorted) {
        std::sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
            return collator_.Compare(a, b) < 0;
        });
    }
    names.erase(std::unique(names.begin(), names.end()), names.end());
}
