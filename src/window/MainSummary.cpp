#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "Main.h"
#include "controls/ApplicationServices.h"
#include "controls/StringGrid.h"
#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "ui_Main.h"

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

// Raises the row count by one; the new last row starts empty, whatever it held before.
void AddEmptyRow(StringGrid& grid) {
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    for (int col = 0; col < 4; ++col) grid.SetCell(col, row, "");
}

}  // namespace

void TMain_Form::RunTopFolderSummary() {
    SearchMask = "*.*";
    SearchSpec = Services.Files.CurrentDirectory() + "\\" + SearchMask;
    if (const int pos = CollapseFirstDoubleSeparator(SearchSpec)) SeparatorPos = pos;
    SearchAttr = ui->File_Mask->text() == "*.*" ? kAllButLabels : faAnyFile;
    ScanTopFolders();
    Services.App.Cursor().Restore();
    ReportCompletion();
    ui->Export_Button->setEnabled(true);
}

void TMain_Form::ScanTopFolders() {
    SummaryFiles = 0;
    SummaryFolders = 0;
    SummaryBytes = 0;
    TreeBytes = 0;
    ListBox2Count = 0;
    ListBox3Count = 0;
    GridRow = 1;

    {
        const ScanFramesScope frames(SummaryFrames);
        CountWorkingFolder(ui->DirectoryListBox1->Directory().substr(2));
        WalkSubFolders(Services.Files.CurrentDirectory());
        ShowSummaryTotals();
    }
    // No events are handled before the completion box: the end is painted here.
    repaint();
}

// Row 1: the working folder's own files and the number of its direct sub-folders. Nothing is
// painted during this pass, so its texts are written once, at its end.
void TMain_Form::CountWorkingFolder(const std::string& folderText) {
    FileSystem& files = Services.Files;
    int subFolders = 0;
    FindStatus = files.FindFirst(SearchSpec, faAnyFile, SearchRec);
    {
        const SearchScope search(files, SearchRec);
        for (; FindStatus == kFindOk; FindStatus = files.FindNext(SearchRec)) {
            if (IsSubFolder(SearchRec)) {
                ++subFolders;
            } else if (!IsFolder(SearchRec) && (SearchRec.Attr & faAnyFile) != 0) {
                ++ListBox2Count;
                TreeBytes += SearchRec.Size;
                SummaryBytes += SearchRec.Size;
            }
        }
    }
    StringGrid& grid = *ui->StringGrid1;
    grid.SetCell(0, 1, folderText);
    if (subFolders > 0) grid.SetCell(1, 1, IntegerText(subFolders));
    grid.SetCell(2, 1, IntegerText(ListBox2Count));
    if (ListBox2Count > 0) {
        grid.SetCell(3, 1, FixedText(TreeBytes * MBFactor, 10, 2, RegionalSeparators));
        ShowFileTotals();
    }
    SummaryFiles += ListBox2Count;
    AddEmptyRow(grid);
    GridRow = 2;
}

// One row per direct sub-folder, in the order of the search, each from a walk of its tree.
void TMain_Form::WalkSubFolders(const std::string& workingFolder) {
    StringGrid& grid = *ui->StringGrid1;
    FileSystem& files = Services.Files;
    FindStatus = files.FindFirst(SearchSpec, SearchAttr, SearchRec);
    const SearchScope search(files, SearchRec);
    for (bool first = true; FindStatus == kFindOk;
         FindStatus = files.FindNext(SearchRec), first = false) {
        if (!IsSubFolder(SearchRec)) continue;
        if (!first) AddEmptyRow(grid);
        grid.SetCell(0, GridRow, SearchRec.Name);
        CurrentPath = workingFolder + "\\" + SearchRec.Name;
        CollapseDoubleSeparator();
        TreeBytes = 0;
        Ftw1.StartPath = CurrentPath;
        SetCaption(*ui->lblFolders, GeneralText(SummaryFolders, 10, RegionalSeparators));
        ListBox2Count = 0;
        ListBox3Count = 0;
        Ftw1.Attributes = SearchAttr;
        Ftw1.Walk();
        if (ListBox3Count > 0) ShowFileTotals();

        grid.SetCell(1, GridRow, ListBox2Count == 0 ? "NO SUBS" : IntegerText(ListBox2Count));
        // A tree whose files are all empty still shows how many there are, and 0.00.
        if (ListBox3Count == 0) {
            grid.SetCell(2, GridRow, "");
            grid.SetCell(3, GridRow, "NO FILES");
        } else {
            grid.SetCell(2, GridRow, IntegerText(ListBox3Count));
            grid.SetCell(3, GridRow, FixedText(TreeBytes * MBFactor, 10, 2, RegionalSeparators));
        }
        SummaryFolders += ListBox2Count;
        SummaryFiles += ListBox3Count;
        ++GridRow;
    }
}

void TMain_Form::ShowFileTotals() {
    SetCaption(*ui->lblFiles, FixedText(SummaryFiles, 10, 0, RegionalSeparators));
    SetCaption(*ui->lblBytes,
               FixedText(SummaryBytes / kBytesPerMiB, 10, 2, RegionalSeparators) + " MB");
}

void TMain_Form::ShowSummaryTotals() {
    SetCaption(*ui->lblFolders, GeneralText(SummaryFolders, 10, RegionalSeparators));
    ShowFileTotals();
}

void TMain_Form::CollapseDoubleSeparator() {
    if (const int pos = CollapseFirstDoubleSeparator(CurrentPath)) SeparatorPos = pos;
}

void TMain_Form::ReportCompletion() {
    Services.App.Beep();
    QMessageBox box(QMessageBox::Information, "Information", "Operation complete!", QMessageBox::Ok,
                    this);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    Services.App.RunModal(box);
}

// The file totals are only seen when the window is painted, so their texts are made for each
// frame and at the end of each walk, not for every file; they show what they would after the
// walk's last file so far, and nothing new before its first.
Action TMain_Form::Ftw1ProcessFile(const std::string&, const TSearchRec& Info) {
    if (IsSubFolder(Info)) {
        ++ListBox2Count;
    } else if (!IsFolder(Info)) {
        ++ListBox3Count;
        TreeBytes += Info.Size;
        SummaryBytes += Info.Size;
    }
    if (SummaryFrames.Due()) {
        if (ListBox3Count > 0) ShowFileTotals();
        SummaryFrames.Tick();
    }
    return true;
}
