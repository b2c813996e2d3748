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

FullTreeCount::~FullTreeCount() = default;

void FullTreeCount::Begin(bool diskUsage) {
    nested_.Clear();
    diskUsage_ = diskUsage;
    usage_.Begin(diskUsage);
    rows_ = 0;
    found_ = 0;
    fileCellsDue_ = false;
    firstCount_.reset();
    held_.Clear();
    holding_ = false;
    dropping_ = false;
    droppedOpen_ = 0;
}

void FullTreeCount::DirectoryFound(const std::string& folder) {
    if (dropping_) {
        Drop(HeldScanEvents::Kind::Entered);
        return;
    }
    if (++found_ == 1) {
        nestedScanner_.FContinueSearch = true;
        firstCount_ = files_.StartCountFolders(folder, nestedScanner_.Collator());
        holding_ = firstCount_ && firstCount_->InBackground();
    }
    std::uint64_t blocks = 0;
    bool otherVolume = false;
    if (diskUsage_ && found_ > 1) LookUpFolderBlocks(folder, blocks, otherVolume);
    if (holding_) {
        held_.Entered(folder, blocks, otherVolume);
        HandOnWhenDue();
        return;
    }
    Enter(folder, blocks, otherVolume);
}

void FullTreeCount::Enter(const std::string& folder, std::uint64_t blocks, bool otherVolume) {
    // The last row's files are over: its cells are written before a new row begins.
    WriteFileCells();
    ++c_.FolderCount;
    sink_.AddLogLine("----" + folder + "----");
    c_.FolderFileCount = 0;
    CountSubFolders(folder);
    FinishFolderRow(folder);
    c_.FolderBlocks += static_cast<std::int64_t>(blocks);
    if (otherVolume) {
        ++c_.MountPoints;
        sink_.OtherVolumeMet();
    }
}

void FullTreeCount::FileFound(const std::string& path) {
    if (dropping_) return;
    const bool found = LookUp(path);
    if (holding_) {
        held_.File(path, found, file_);
        HandOnWhenDue();
        return;
    }
    CountFile(path, found);
}

bool FullTreeCount::LookUp(const std::string& path) {
    if (files_.FindFirst(path, faAnyFile, file_) == kFindOk) {
        const SearchScope search(files_, file_);
        return true;
    }
    file_ = TSearchRec{};
    file_.Name = path.substr(path.rfind('\\') + 1);
    return false;
}

void FullTreeCount::CountFile(const std::string& path, bool found) {
    sink_.AddLogLine(path);
    ++c_.FileCount;
    if (found) {
        c_.TotalBytes += file_.Size;
        ++c_.FolderFileCount;
        c_.FolderBytes += file_.Size;
        const ByteTotal used = usage_.Add(file_.Usage);
        c_.UsedBytes += used;
        c_.FolderUsedBytes += used;
    }
    fileCellsDue_ = true;
    sink_.FileCounted(file_);
}

// A folder's own record, by its path without the final "\": the blocks its entries take, and
// whether it is the mount point of another volume, which the scan sees as empty.
void FullTreeCount::LookUpFolderBlocks(const std::string& folder, std::uint64_t& blocks,
                                       bool& otherVolume) {
    TSearchRec rec;
    if (files_.FindFirst(folder.substr(0, folder.size() - 1), faAnyFile, rec) != kFindOk) return;
    const SearchScope search(files_, rec);
    blocks = rec.Usage.Allocated;
    otherVolume = (rec.Attr & faReparsePoint) != 0;
}

void FullTreeCount::DirectoryDone(bool complete) {
    if (dropping_) {
        Drop(HeldScanEvents::Kind::Left);
        return;
    }
    if (!holding_) {
        Leave(complete);
        return;
    }
    held_.Left(complete);
    // The starting folder is left last: the scan ends with every event handed on.
    if (held_.Open() == 0) {
        HandOn();
    } else {
        HandOnWhenDue();
    }
}

void FullTreeCount::Leave(bool complete) {
    nested_.Leave(complete);
    sink_.FolderLeft();
}

void FullTreeCount::HandOnWhenDue() {
    if (firstCount_->Over() || held_.Full()) HandOn();
}

void FullTreeCount::HandOn() {
    holding_ = false;
    bool entered = false;
    held_.HandOn([this, &entered](const HeldScanEvents::Event& event) {
        if (event.What == HeldScanEvents::Kind::Entered && entered && !dropping_ &&
            CutAtFirstSubFolder()) {
            dropping_ = true;
            droppedOpen_ = 1;
        }
        if (dropping_) {
            Drop(event.What);
            return;
        }
        entered = entered || event.What == HeldScanEvents::Kind::Entered;
        switch (event.What) {
            case HeldScanEvents::Kind::Entered:
                Enter(*event.Path, event.Rec->Usage.Allocated, event.Flag);
                break;
            case HeldScanEvents::Kind::File:
                file_ = *event.Rec;
                CountFile(*event.Path, event.Flag);
                break;
            case HeldScanEvents::Kind::Left:
                Leave(event.Flag);
                break;
        }
    });
}

// The count is over once the starting folder's row is done, the first event handed on: a stop
// asked by then came while the window showed the count under way.
bool FullTreeCount::CutAtFirstSubFolder() const {
    return StopAsked && StopAsked();
}

void FullTreeCount::Drop(HeldScanEvents::Kind what) {
    if (what == HeldScanEvents::Kind::Entered) ++droppedOpen_;
    if (what != HeldScanEvents::Kind::Left || --droppedOpen_ > 0) return;
    // The starting folder is left, stopped, as the scan shown ends.
    dropping_ = false;
    Leave(false);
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
        // The starting folder's count began with the scan; a later one begins now.
        std::unique_ptr<FolderCount> count = std::move(firstCount_);
        if (!count) {
            nestedScanner_.FContinueSearch = true;
            count = files_.StartCountFolders(folder, nestedScanner_.Collator());
        }
        CountedFolder counted;
        const auto waiting = [this](std::size_t found) {
            countedSoFar_ = static_cast<std::int64_t>(found);
            if (WhileCounting) WhileCounting();
            return nestedScanner_.FContinueSearch;
        };
        const bool countedHere = count && count->Finish(waiting, counted);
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

std::int64_t FullTreeCount::NestedFolders() const {
    const std::int64_t running =
        holding_ ? static_cast<std::int64_t>(firstCount_->Found()) : countedSoFar_;
    return nested_.EnteredCount() + running;
}

std::string FullTreeCount::StartRowSubFolders() const {
    return IntegerText(StartRowSubFolderCount());
}
