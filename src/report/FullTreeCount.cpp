#include "FullTreeCount.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "traversal/TreeScan.h"

namespace {

// The last component of a folder path that ends in "\"; "\" for a drive root.
std::string FolderName(const std::string& folderPath) {
    const std::string folder = folderPath.substr(0, folderPath.size() - 1);
    const std::string name = folder.substr(folder.rfind('\\') + 1);
    return name.find(':') == std::string::npos ? name : "\\";
}

// The folders below one whose nested count is `count`, itself included.
std::int64_t SubFoldersOf(std::int64_t count) {
    return count - 1 >= 1 ? count - 1 : 0;
}

// The Sub-Folders cell of a folder with `count` - 1 folders below it.
std::string SubFolderText(std::int64_t count) {
    return SubFoldersOf(count) >= 1 ? IntegerText(SubFoldersOf(count)) : "NO SUBS";
}

}  // namespace

FullTreeCount::FullTreeCount(FullTreeCounters& counters, FileSystem& files, TTreeScanner& nested,
                             FullTreeSink& sink, const Separators& separators)
    : c_(counters),
      files_(files),
      nestedScanner_(nested),
      sink_(sink),
      separators_(separators),
      nested_(nested.Collator()) {
    nested_.CountChanged = [this](int row, std::int64_t count) {
        sink_.SetSubFolderCell(row, SubFolderText(count));
        sink_.SubFoldersCounted(row, SubFoldersOf(count));
    };
}

void FullTreeCount::Begin(bool diskUsage) {
    nested_.Clear();
    diskUsage_ = diskUsage;
    usage_.Begin(diskUsage);
    rows_ = 0;
    fileCellsDue_ = false;
}

void FullTreeCount::DirectoryFound(const std::string& folder) {
    // The last row's files are over: its cells are written before a new row begins.
    WriteFileCells();
    ++c_.FolderCount;
    sink_.AddLogLine("----" + folder + "----");
    c_.FolderFileCount = 0;
    CountSubFolders(folder);
    FinishFolderRow(folder);
    if (diskUsage_ && c_.FolderCount > 1) CountFolderBlocks(folder);
}

void FullTreeCount::FileFound(const std::string& path) {
    sink_.AddLogLine(path);
    ++c_.FileCount;
    if (files_.FindFirst(path, faAnyFile, file_) == kFindOk) {
        const SearchScope search(files_, file_);
        c_.TotalBytes += file_.Size;
        ++c_.FolderFileCount;
        c_.FolderBytes += file_.Size;
        const ByteTotal used = usage_.Add(file_.Usage);
        c_.UsedBytes += used;
        c_.FolderUsedBytes += used;
    } else {
        file_ = TSearchRec{};
        file_.Name = path.substr(path.rfind('\\') + 1);
    }
    fileCellsDue_ = true;
    sink_.FileCounted(file_);
}

// A folder's own record, by its path without the final "\": the blocks its entries take, and
// whether it is the mount point of another volume, which the scan sees as empty.
void FullTreeCount::CountFolderBlocks(const std::string& folder) {
    TSearchRec rec;
    if (files_.FindFirst(folder.substr(0, folder.size() - 1), faAnyFile, rec) != kFindOk) return;
    const SearchScope search(files_, rec);
    c_.FolderBlocks += static_cast<std::int64_t>(rec.Usage.Allocated);
    if ((rec.Attr & faReparsePoint) != 0) {
        ++c_.MountPoints;
        sink_.OtherVolumeMet();
    }
}

void FullTreeCount::DirectoryDone(bool complete) {
    nested_.Leave(complete);
    sink_.FolderLeft();
}

void FullTreeCount::NestedDirectoryFound(const std::string& folder) {
    nested_.Counted(folder);
}

// SubFolderCount := 1 + the number of folders below the one just entered. One folder-only
// count of the starting folder counts every folder of the tree, and each folder the scan
// enters takes its count from it; only a folder made after that count needs a count of its
// own. Where the tree changed under the scan, the rows already written are corrected as it
// goes, so each row ends counting the folders the scan entered below it, where a walk for
// every folder entered would count what that walk saw. The file system counts on threads of
// its own where it can; else the folder-only scanner walks.
void FullTreeCount::CountSubFolders(const std::string& folder) {
    if (!nested_.Enter(folder, rows_ + 1)) {
        nestedScanner_.FContinueSearch = true;
        CountedFolder counted;
        const auto waiting = [this](std::size_t found) {
            countedSoFar_ = static_cast<std::int64_t>(found);
            if (WhileCounting) WhileCounting();
            return nestedScanner_.FContinueSearch;
        };
        const bool countedHere =
            files_.CountFolders(folder, nestedScanner_.Collator(), waiting, counted);
        countedSoFar_ = 0;
        if (countedHere) {
            nested_.CountEnded(std::move(counted));
        } else {
            nestedScanner_.SetInitialDirectory(folder);
            nestedScanner_.StartSearch();
            nested_.CountEnded();
        }
    }
    c_.SubFolderCount = nested_.Count();
}

// Every folder gets exactly this one row: the end of a folder adds none. Its files come after
// it, so until the first one its row has none.
void FullTreeCount::FinishFolderRow(const std::string& folder) {
    sink_.FinishRow({FolderName(folder), SubFolderText(c_.SubFolderCount), "", "NO FILES"});
    ++rows_;
    sink_.RowFinished(rows_, folder, SubFoldersOf(c_.SubFolderCount));
    c_.FolderBytes = 0;
    c_.FolderUsedBytes = 0;
    c_.SubFolderCount = 0;
}

void FullTreeCount::WriteFileCells() {
    if (!fileCellsDue_) return;
    fileCellsDue_ = false;
    sink_.SetFileCells(IntegerText(c_.FolderFileCount), MegabyteText(c_.FolderBytes, separators_));
    sink_.FilesCounted(rows_, c_.FolderFileCount, diskUsage_ ? c_.FolderUsedBytes : c_.FolderBytes);
}

TotalsTexts FullTreeCount::Totals() const {
    return {GroupedText(c_.FolderCount, separators_), GroupedText(c_.FileCount, separators_),
            MegabyteText(diskUsage_ ? c_.UsedBytes : c_.TotalBytes, separators_) + " MB"};
}

TotalsFigures FullTreeCount::TotalFigures() const {
    return {c_.FolderCount, c_.FileCount, diskUsage_ ? c_.UsedBytes : c_.TotalBytes};
}

std::string FullTreeCount::StartRowSubFolders() const {
    return IntegerText(StartRowSubFolderCount());
}
