#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

#include "Main.h"
#include "controls/ApplicationServices.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/FindError.h"
#include "ui_Main.h"

namespace {

// The window's look while the full-tree report runs: Start reads "Stop" and Esc presses it,
// and the drive selector is off, since a drive change would reset the grid under the scan.
// Both come back however the scan ends, and so does the focus that the selector had, unless
// the user has moved it on meanwhile.
class FullTreeLook {
  public:
    explicit FullTreeLook(Ui::TMain_Form& ui)
        : ui_(ui), hadFocus_(ui.DriveComboBox1->window()->focusWidget() == ui.DriveComboBox1) {
        ui_.BtnGo->SetKind(ButtonKind::Cancel);
        ui_.BtnGo->setText("Stop");
        ui_.DriveComboBox1->setEnabled(false);
        // Qt has moved the focus on to the next control.
        if (hadFocus_) focusMovedTo_ = ui_.DriveComboBox1->window()->focusWidget();
    }
    ~FullTreeLook() {
        QWidget& drives = *ui_.DriveComboBox1;
        drives.setEnabled(true);
        if (hadFocus_ && drives.window()->focusWidget() == focusMovedTo_.data()) {
            drives.setFocus(Qt::OtherFocusReason);
        }
        ui_.BtnGo->SetKind(ButtonKind::Yes);
        ui_.BtnGo->setText("&Start");
    }
    FullTreeLook(const FullTreeLook&) = delete;
    FullTreeLook& operator=(const FullTreeLook&) = delete;

  private:
    Ui::TMain_Form& ui_;
    const bool hadFocus_;
    QPointer<QWidget> focusMovedTo_;
};

}  // namespace

void TMain_Form::RunFullTreeReport() {
    TreeScanner1.SetInitialDirectory(ui->DirectoryListBox1->Directory());
    TreeScanner1.SetFileMask(ui->File_Mask->text().toStdString());
    ClosedDuringScan = false;
    OpenRow = 1;
    TotalsDue = false;
    FullTree.Begin();
    FullTreePump.Begin();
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
    ui->StringGrid1->SetCell(1, 1, FullTree.StartRowSubFolders());
    RemoveOpenRow();
    // A window closed during the scan holds a fragment, which must not replace an older log.
    if (ui->Check_Log->isChecked() && !ClosedDuringScan) WriteLogFile();
}

void TMain_Form::TreeScanner1DirectoryFound(TTreeScanner&) {
    FullTree.DirectoryFound(TreeScanner1.FileFound());
    ShowFrame();
}

void TMain_Form::TreeScanner1FileFound(TTreeScanner&) {
    FullTree.FileFound(TreeScanner1.FileFound());
}

void TMain_Form::TreeScanner1DirectoryDone(TTreeScanner&) {
    FullTree.DirectoryDone(TreeScanner1.FContinueSearch);
    // Folders held back for the nested count are not finished yet.
    if (!FullTree.Holding()) TotalsDue = true;
    ShowFrame();
}

void TMain_Form::TreeScanner2DirectoryFound(TTreeScanner&) {
    FullTree.NestedDirectoryFound(TreeScanner2.FileFound());
    // The nested count of a big tree is long: the window stays painted meanwhile.
    ShowFrame();
}

void TMain_Form::AddLogLine(std::string_view line) {
    ui->ListBox1->Add(line);
}

// Completes the open row and opens a new one.
void TMain_Form::FinishRow(const RowTexts& row) {
    StringGrid& grid = *ui->StringGrid1;
    for (int col = 0; col < 4; ++col) grid.SetCell(col, OpenRow, row[col]);
    ++OpenRow;
    for (int col = 0; col < 4; ++col) grid.SetCell(col, OpenRow, "");
}

// The cells of the last row, whose folder's files are being reported.
void TMain_Form::SetFileCells(const std::string& files, const std::string& size) {
    StringGrid& grid = *ui->StringGrid1;
    grid.SetCell(2, OpenRow - 1, files);
    grid.SetCell(3, OpenRow - 1, size);
}

// The Sub-Folders cell of a row above the open one, after the tree changed under the scan.
void TMain_Form::SetSubFolderCell(int row, const std::string& text) {
    ui->StringGrid1->SetCell(1, row, text);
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
    FullTree.WriteFileCells();
    ui->StringGrid1->SetRowCount(OpenRow + 1);
    if (!TotalsDue) return;
    TotalsDue = false;
    const TotalsTexts totals = FullTree.Totals();
    SetCaption(*ui->lblFiles, totals.Files);
    SetCaption(*ui->lblFolders, totals.Folders);
    SetCaption(*ui->lblBytes, totals.Bytes);
}

void TMain_Form::CatchUpResults() {
    if (TreeScanner1.SearchInProgress()) ShowProgress();
}

// The grid shows every finished row, and no open row.
void TMain_Form::RemoveOpenRow() {
    ui->StringGrid1->SetRowCount(OpenRow);
}

std::string TMain_Form::LogFileName() const {
    return Services.Files.ResultsFolder() + "results.txt";
}

void TMain_Form::WriteLogFile() {
    const std::string hostPath = Services.Files.HostPath(LogFileName());
    try {
        ui->ListBox1->SaveToFile(Services.Writer, hostPath);
    } catch (const WriteError& error) {
        throw error.Naming(FileShownAs(hostPath));
    }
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
