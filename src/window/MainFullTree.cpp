#include <QCloseEvent>
#include <QLabel>

#include "Main.h"
#include "controls/ApplicationServices.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/FindError.h"
#include "ui_Main.h"

namespace {

// The window's look while the full-tree report runs: Start reads "Stop" and Esc presses it,
// and the drive selector is off, since a drive change would reset the grid under the scan.
// Both come back however the scan ends.
class FullTreeLook {
  public:
    explicit FullTreeLook(Ui::TMain_Form& ui) : ui_(ui) {
        ui_.BtnGo->SetKind(ButtonKind::Cancel);
        ui_.BtnGo->setText("Stop");
        ui_.DriveComboBox1->setEnabled(false);
    }
    ~FullTreeLook() {
        ui_.DriveComboBox1->setEnabled(true);
        ui_.BtnGo->SetKind(ButtonKind::Yes);
        ui_.BtnGo->setText("&Start");
    }
    FullTreeLook(const FullTreeLook&) = delete;
    FullTreeLook& operator=(const FullTreeLook&) = delete;

  private:
    Ui::TMain_Form& ui_;
};

// The last component of a folder path that ends in "\"; "\" for a drive root.
std::string FolderName(const std::string& folderPath) {
    const std::string folder = folderPath.substr(0, folderPath.size() - 1);
    const std::string name = folder.substr(folder.rfind('\\') + 1);
    return name.find(':') == std::string::npos ? name : "\\";
}

}  // namespace

void TMain_Form::RunFullTreeReport() {
    TreeScanner1.SetInitialDirectory(ui->DirectoryListBox1->Directory());
    TreeScanner1.SetFileMask(ui->File_Mask->text().toStdString());
    ClosedDuringScan = false;
    OpenRow = 1;
    FileCellsDue = false;
    TotalsDue = false;
    KnownSubFolders.Clear();
    // A long log stays in memory only in part: the rest waits in the file that becomes the log.
    ui->ListBox1->SpillTowards(Services.Writer, Services.Files.HostPath(LogFileName()));
    {
        const FullTreeLook look(*ui);
        const ScanFramesScope frames(FullTreeFrames);
        try {
            TreeScanner1.StartSearch();
        } catch (...) {
            // The walk is over: what it wrote stays, the open row goes, no log is written.
            ShowProgress();
            RemoveOpenRow();
            throw;
        }
    }
    ShowProgress();
    Services.App.Cursor().Restore();
    ui->Export_Button->setEnabled(true);
    // The folders entered below the starting one; 0 rather than "NO SUBS" when there are none.
    ui->StringGrid1->SetCell(1, 1, IntegerText(FolderCount - 1));
    RemoveOpenRow();
    // A window closed during the scan holds a fragment, which must not replace an older log.
    if (ui->Check_Log->isChecked() && !ClosedDuringScan) WriteLogFile();
}

void TMain_Form::TreeScanner1DirectoryFound(TTreeScanner&) {
    // The last row's files are over: its cells are written before a new row begins.
    WriteFileCells();
    ++FolderCount;
    ui->ListBox1->Add("----" + TreeScanner1.FileFound() + "----");
    FolderFileCount = 0;
    CountSubFolders();
    FinishFolderRow();
    ShowFrame();
}

void TMain_Form::TreeScanner1FileFound(TTreeScanner&) {
    const std::string& path = TreeScanner1.FileFound();
    ui->ListBox1->Add(path);
    ++FileCount;
    TSearchRec rec;
    if (Services.Files.FindFirst(path, faAnyFile, rec) == kFindOk) {
        const SearchScope search(Services.Files, rec);
        TotalBytes += rec.Size;
        ++FolderFileCount;
        FolderBytes += rec.Size;
    }
    FileCellsDue = true;
}

void TMain_Form::TreeScanner1DirectoryDone(TTreeScanner&) {
    TotalsDue = true;
    ShowFrame();
}

void TMain_Form::TreeScanner2DirectoryFound(TTreeScanner&) {
    KnownSubFolders.Entered(TreeScanner2.FileFound());
    // The nested count of a big tree is long: the window stays painted meanwhile.
    ShowFrame();
}

// SubFolderCount := 1 + the number of folders below the one just entered. A folder-only walk
// counts it, and with it every folder of its sub-tree, which the scan enters next: so only
// the starting folder, and a folder made after the walk, need a walk of their own.
void TMain_Form::CountSubFolders() {
    const std::string& folder = TreeScanner1.FileFound();
    if (!KnownSubFolders.Known(folder)) {
        TreeScanner2.SetInitialDirectory(folder);
        TreeScanner2.StartSearch();
        KnownSubFolders.WalkEnded();
    }
    SubFolderCount = KnownSubFolders.Take(folder);
}

// Completes the open row for the folder just entered and opens a new one. Every folder gets
// exactly this one row: the end of a folder adds none.
void TMain_Form::FinishFolderRow() {
    StringGrid& grid = *ui->StringGrid1;
    grid.SetCell(0, OpenRow, FolderName(TreeScanner1.FileFound()));
    // The folder's files come after it: until the first one its row has none.
    grid.SetCell(3, OpenRow, "NO FILES");
    grid.SetCell(1, OpenRow, SubFolderCount - 1 >= 1 ? IntegerText(SubFolderCount - 1) : "NO SUBS");
    ++OpenRow;
    for (int col = 0; col < 4; ++col) grid.SetCell(col, OpenRow, "");
    FolderBytes = 0;
    SubFolderCount = 0;
}

// At most once a frame: the progress is shown and the window painted.
void TMain_Form::ShowFrame() {
    if (!FullTreeFrames.Due()) return;
    ShowProgress();
    FullTreeFrames.Tick();
}

// The grid shows every row written so far, the open row too; and once a folder has been
// finished since the last time, the totals labels show the running totals.
void TMain_Form::ShowProgress() {
    WriteFileCells();
    ui->StringGrid1->SetRowCount(OpenRow + 1);
    if (!TotalsDue) return;
    TotalsDue = false;
    SetCaption(*ui->lblFiles, GroupedText(FileCount, RegionalSeparators));
    SetCaption(*ui->lblFolders, GroupedText(FolderCount, RegionalSeparators));
    SetCaption(*ui->lblBytes, FixedText(TotalBytes * MBFactor, 10, 2, RegionalSeparators) + " MB");
}

// The Files and size cells of the last row, whose folder's files are being reported.
void TMain_Form::WriteFileCells() {
    if (!FileCellsDue) return;
    FileCellsDue = false;
    StringGrid& grid = *ui->StringGrid1;
    grid.SetCell(2, OpenRow - 1, IntegerText(FolderFileCount));
    grid.SetCell(3, OpenRow - 1, FixedText(FolderBytes * MBFactor, 10, 2, RegionalSeparators));
}

// The grid shows every finished row, and no open row.
void TMain_Form::RemoveOpenRow() {
    ui->StringGrid1->SetRowCount(OpenRow);
}

std::string TMain_Form::LogFileName() const {
    return Services.Files.ProgramFolder() + "results.txt";
}

void TMain_Form::WriteLogFile() {
    ui->ListBox1->SaveToFile(Services.Writer, Services.Files.HostPath(LogFileName()));
}

void TMain_Form::closeEvent(QCloseEvent* event) {
    if (TreeScanner1.SearchInProgress()) {
        // The scan unwinds at its next folder, the nested count too; the program ends once the
        // Start command has returned to the event loop.
        ClosedDuringScan = true;
        TreeScanner1.FContinueSearch = false;
        TreeScanner2.FContinueSearch = false;
    }
    QMainWindow::closeEvent(event);
}
