#include <QCloseEvent>
#include <QLabel>

#include "ExportText.h"
#include "Main.h"
#include "controls/ApplicationServices.h"
#include "controls/FileWriter.h"
#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "ui_Main.h"

namespace {

constexpr const char* kLogFileName = "results.txt";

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
    {
        const FullTreeLook look(*ui);
        const ScanFramesScope frames(FullTreeFrames);
        try {
            TreeScanner1.StartSearch();
        } catch (...) {
            // The walk is over: what it wrote stays, the open row goes, no log is written.
            RemoveOpenRow();
            throw;
        }
    }
    Services.App.Cursor().Restore();
    ui->Export_Button->setEnabled(true);
    // The folders entered below the starting one; 0 rather than "NO SUBS" when there are none.
    ui->StringGrid1->SetCell(1, 1, IntegerText(FolderCount - 1));
    RemoveOpenRow();
    // A window closed during the scan holds a fragment, which must not replace an older log.
    if (ui->Check_Log->isChecked() && !ClosedDuringScan) WriteLogFile();
}

void TMain_Form::TreeScanner1DirectoryFound(TTreeScanner&) {
    ++FolderCount;
    ui->ListBox1->Add("----" + TreeScanner1.FileFound() + "----");
    FolderFileCount = 0;
    CountSubFolders();
    FinishFolderRow();
    FullTreeFrames.Tick();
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
    StringGrid& grid = *ui->StringGrid1;
    const int row = grid.RowCount() - 2;
    grid.SetCell(2, row, IntegerText(FolderFileCount));
    grid.SetCell(3, row, FixedText(FolderBytes * MBFactor, 10, 2, RegionalSeparators));
}

void TMain_Form::TreeScanner1DirectoryDone(TTreeScanner&) {
    SetCaption(*ui->lblFiles, GroupedText(FileCount, RegionalSeparators));
    SetCaption(*ui->lblFolders, GroupedText(FolderCount, RegionalSeparators));
    SetCaption(*ui->lblBytes, FixedText(TotalBytes * MBFactor, 10, 2, RegionalSeparators) + " MB");
}

void TMain_Form::TreeScanner2DirectoryFound(TTreeScanner&) {
    ++SubFolderCount;
    // The nested count of a big tree is long: the window stays painted meanwhile.
    FullTreeFrames.Tick();
}

// SubFolderCount ends as 1 + the number of folders below the one just entered.
void TMain_Form::CountSubFolders() {
    TreeScanner2.SetInitialDirectory(TreeScanner1.FileFound());
    TreeScanner2.StartSearch();
}

// Completes the open row for the folder just entered and opens a new one. Every folder gets
// exactly this one row: the end of a folder adds none.
void TMain_Form::FinishFolderRow() {
    StringGrid& grid = *ui->StringGrid1;
    const int row = grid.RowCount() - 1;
    grid.SetCell(0, row, FolderName(TreeScanner1.FileFound()));
    // The folder's files come after it: until the first one its row has none.
    grid.SetCell(3, row, "NO FILES");
    grid.SetCell(1, row, SubFolderCount - 1 >= 1 ? IntegerText(SubFolderCount - 1) : "NO SUBS");
    grid.SetRowCount(row + 2);
    for (int col = 0; col < 4; ++col) grid.SetCell(col, row + 1, "");
    FolderBytes = 0;
    SubFolderCount = 0;
}

void TMain_Form::RemoveOpenRow() {
    ui->StringGrid1->SetRowCount(ui->StringGrid1->RowCount() - 1);
}

void TMain_Form::WriteLogFile() {
    const std::string path = Services.Files.HostPath(Services.Files.ProgramFolder() + kLogFileName);
    Services.Writer.WriteWhole(path, LogFileText(ui->ListBox1->Lines()));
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
