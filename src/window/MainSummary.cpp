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

void TMain_Form::RunTopFolderSummary() {
    Summary.Prepare(ui->File_Mask->text().toStdString());
    ScanTopFolders();
    Services.App.Cursor().Restore();
    ReportCompletion();
    ui->Export_Button->setEnabled(true);
}

void TMain_Form::ScanTopFolders() {
    {
        const ScanFramesScope frames(SummaryFrames);
        Summary.ScanTopFolders(ui->DirectoryListBox1->Directory().substr(2), Ftw1);
        ShowSummaryTotals();
    }
    // No events are handled before the completion box: the end is painted here.
    SummaryFrames.PaintNow();
}

void TMain_Form::SetCell(int col, int row, const std::string& text) {
    ui->StringGrid1->SetCell(col, row, text);
}

// Raises the row count by one; the new last row starts empty, whatever it held before.
void TMain_Form::AddEmptyRow() {
    StringGrid& grid = *ui->StringGrid1;
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    for (int col = 0; col < 4; ++col) grid.SetCell(col, row, "");
}

// The folders of the sub-trees finished so far.
void TMain_Form::SubFolderStarted() {
    SetCaption(*ui->lblFolders, Summary.Totals().Folders);
}

void TMain_Form::FileTotalsChanged() {
    ShowFileTotals();
}

void TMain_Form::ShowFileTotals() {
    const TotalsTexts totals = Summary.Totals();
    SetCaption(*ui->lblFiles, totals.Files);
    SetCaption(*ui->lblBytes, totals.Bytes);
}

void TMain_Form::ShowSummaryTotals() {
    const TotalsTexts totals = Summary.Totals();
    SetCaption(*ui->lblFolders, totals.Folders);
    SetCaption(*ui->lblFiles, totals.Files);
    SetCaption(*ui->lblBytes, totals.Bytes);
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
    Summary.ProcessFile(Info);
    if (SummaryFrames.DueAtEntry((Info.Attr & faDirectory) != 0)) {
        if (ListBox3Count > 0) ShowFileTotals();
        SummaryFrames.Tick();
    }
    return true;
}
