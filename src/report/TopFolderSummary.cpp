#include "TopFolderSummary.h"

#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "traversal/Traverse.h"

namespace {

// Without the volume-label bit: the mask that lets every other entry through.
constexpr std::int32_t kAllButLabels = faHidden | faSysFile | faDirectory;
constexpr long double kBytesPerMiB = 1048576.0L;

bool IsDotEntry(const std::string& name) {
    return name == "." || name == "..";
}

bool IsFolder(const TSearchRec& rec) {
    return (rec.Attr & faDirectory) != 0;
}

// On this host a leading dot only hides a name, and hidden entries count: only the two
// entries "." and ".." are passed over.
bool IsSubFolder(const TSearchRec& rec) {
    return IsFolder(rec) && !IsDotEntry(rec.Name);
}

// Replaces the first "\\" of `path` with one "\"; gives its position from 1, or 0 if none.
int CollapseFirstDoubleSeparator(std::string& path) {
    const std::string::size_type at = path.find("\\\\");
    if (at == std::string::npos) return 0;
    path.erase(at, 1);
    return static_cast<int>(at) + 1;
}

}  // namespace

TopFolderSummary::TopFolderSummary(SummaryFields& fields, FileSystem& files, SummarySink& sink,
                                   const Separators& separators)
    : f_(fields), files_(files), sink_(sink), separators_(separators) {}

void TopFolderSummary::Prepare(const std::string& maskText) {
    f_.SearchMask = "*.*";
    f_.SearchSpec = files_.CurrentDirectory() + "\\" + f_.SearchMask;
    if (const int pos = CollapseFirstDoubleSeparator(f_.SearchSpec)) f_.SeparatorPos = pos;
    f_.SearchAttr = maskText == "*.*" ? kAllButLabels : faAnyFile;
}

void TopFolderSummary::ScanTopFolders(const std::string& folderText, TFtw& walker) {
    f_.SummaryFiles = 0;
    f_.SummaryFolders = 0;
    f_.SummaryBytes = 0;
    f_.TreeBytes = 0;
    f_.SummaryUsedBytes = 0;
    f_.TreeUsedBytes = 0;
    f_.FolderBlocks = 0;
    f_.MountPoints = 0;
    usage_.Begin(diskUsage_);
    f_.ListBox2Count = 0;
    f_.ListBox3Count = 0;
    f_.GridRow = 1;
    CountWorkingFolder(folderText);
    WalkSubFolders(files_.CurrentDirectory(), walker);
}

// Row 1: the working folder's own files and the number of its direct sub-folders. Its texts
// are written once, at the end of the pass.
void TopFolderSummary::CountWorkingFolder(const std::string& folderText) {
    int subFolders = 0;
    f_.FindStatus = files_.FindFirst(f_.SearchSpec, faAnyFile, f_.SearchRec);
    {
        const SearchScope search(files_, f_.SearchRec);
        for (; f_.FindStatus == kFindOk; f_.FindStatus = files_.FindNext(f_.SearchRec)) {
            if (IsSubFolder(f_.SearchRec)) {
                ++subFolders;
            } else if (!IsFolder(f_.SearchRec) && (f_.SearchRec.Attr & faAnyFile) != 0) {
                ++f_.ListBox2Count;
                CountFileBytes(f_.SearchRec);
                sink_.OwnFileCounted(f_.SearchRec);
            }
        }
    }
    sink_.SetCell(0, 1, folderText);
    if (subFolders > 0) sink_.SetCell(1, 1, IntegerText(subFolders));
    sink_.SetCell(2, 1, IntegerText(f_.ListBox2Count));
    if (f_.ListBox2Count > 0) {
        sink_.SetCell(3, 1, MegabyteText(f_.TreeBytes, separators_));
        sink_.FileTotalsChanged();
    }
    sink_.RowCounted(1, {subFolders, f_.ListBox2Count, TreeFigure()});
    f_.SummaryFiles += f_.ListBox2Count;
    sink_.AddEmptyRow();
    f_.GridRow = 2;
}

// One row per direct sub-folder, in the order of the search, each from a walk of its tree.
void TopFolderSummary::WalkSubFolders(const std::string& workingFolder, TFtw& walker) {
    f_.FindStatus = files_.FindFirst(f_.SearchSpec, f_.SearchAttr, f_.SearchRec);
    const SearchScope search(files_, f_.SearchRec);
    for (bool first = true; f_.FindStatus == kFindOk;
         f_.FindStatus = files_.FindNext(f_.SearchRec), first = false) {
        if (!IsSubFolder(f_.SearchRec)) continue;
        CountFolder(f_.SearchRec);
        if (!first) sink_.AddEmptyRow();
        sink_.SetCell(0, f_.GridRow, f_.SearchRec.Name);
        f_.CurrentPath = workingFolder + "\\" + f_.SearchRec.Name;
        CollapseDoubleSeparator();
        f_.TreeBytes = 0;
        f_.TreeUsedBytes = 0;
        walker.StartPath = f_.CurrentPath;
        sink_.SubFolderStarted();
        f_.ListBox2Count = 0;
        f_.ListBox3Count = 0;
        walker.Attributes = f_.SearchAttr;
        walker.Walk();
        if (f_.ListBox3Count > 0) sink_.FileTotalsChanged();

        sink_.SetCell(1, f_.GridRow,
                      f_.ListBox2Count == 0 ? "NO SUBS" : IntegerText(f_.ListBox2Count));
        // A tree whose files are all empty still shows how many there are, and 0.00.
        if (f_.ListBox3Count == 0) {
            sink_.SetCell(2, f_.GridRow, "");
            sink_.SetCell(3, f_.GridRow, "NO FILES");
        } else {
            sink_.SetCell(2, f_.GridRow, IntegerText(f_.ListBox3Count));
            sink_.SetCell(3, f_.GridRow, MegabyteText(f_.TreeBytes, separators_));
        }
        sink_.RowCounted(f_.GridRow, {f_.ListBox2Count, f_.ListBox3Count, TreeFigure()});
        f_.SummaryFolders += f_.ListBox2Count;
        f_.SummaryFiles += f_.ListBox3Count;
        sink_.TreeCounted(f_.SearchRec, f_.TreeBytes, f_.TreeUsedBytes);
        ++f_.GridRow;
    }
}

void TopFolderSummary::ProcessFile(const TSearchRec& Info) {
    if (IsSubFolder(Info)) {
        ++f_.ListBox2Count;
        CountFolder(Info);
    } else if (!IsFolder(Info)) {
        ++f_.ListBox3Count;
        CountFileBytes(Info);
    }
}

void TopFolderSummary::CountFileBytes(const TSearchRec& file) {
    f_.TreeBytes += file.Size;
    f_.SummaryBytes += file.Size;
    const ByteTotal used = usage_.Add(file.Usage);
    f_.TreeUsedBytes += used;
    f_.SummaryUsedBytes += used;
}

ByteTotal TopFolderSummary::TreeFigure() const {
    return diskUsage_ ? f_.TreeUsedBytes : f_.TreeBytes;
}

void TopFolderSummary::CountFolder(const TSearchRec& folder) {
    f_.FolderBlocks += static_cast<std::int64_t>(folder.Usage.Allocated);
    if ((folder.Attr & faReparsePoint) != 0) ++f_.MountPoints;
}

void TopFolderSummary::CollapseDoubleSeparator() {
    if (const int pos = CollapseFirstDoubleSeparator(f_.CurrentPath)) f_.SeparatorPos = pos;
}

TotalsTexts TopFolderSummary::Totals() const {
    return {GeneralText(f_.SummaryFolders, 10, separators_),
            FixedText(f_.SummaryFiles, 10, 0, separators_),
            FixedText((diskUsage_ ? f_.SummaryUsedBytes : f_.SummaryBytes).Value() / kBytesPerMiB,
                      10, 2, separators_) +
                " MB"};
}

TotalsFigures TopFolderSummary::TotalFigures() const {
    return {static_cast<std::int64_t>(f_.SummaryFolders),
            static_cast<std::int64_t>(f_.SummaryFiles),
            diskUsage_ ? f_.SummaryUsedBytes : f_.SummaryBytes};
}
