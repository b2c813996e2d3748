#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "Main.h"
#include "SaveDialog.h"
#include "controls/StringGrid.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/LocalClock.h"
#include "platform/RegionalSettings.h"
#include "report/ExportText.h"
#include "ui_Main.h"

namespace {

std::string Text(const QLabel& label) {
    return label.text().toStdString();
}

}  // namespace

// Writes the grid and the totals as they stand, also in the middle of a full-tree scan; the
// window itself does not change.
void TMain_Form::Export_ButtonClick() {
    // Made at the first export: Qt's file dialog is costly to make, and most runs never export.
    if (Export_Save == nullptr) {
        Export_Save = new SaveDialog(Services.App, Services.Files, this);
        Export_Save->setAcceptMode(QFileDialog::AcceptSave);
        Export_Save->setFileMode(QFileDialog::AnyFile);
        Export_Save->setDefaultSuffix("txt");
    }
    Export_Save->setNameFilter("TextFiles (*.Txt)");
    Export_Save->setWindowTitle("Quillmoor: Save Results");
    // The folder of the log file (the program's own, or the user's state folder for an
    // installed copy), without its trailing separator unless it is a root.
    const std::string resultsFolder = Services.Files.HostPath(Services.Files.ResultsFolder());
    Export_Save->setDirectory(QDir::cleanPath(QFile::decodeName(resultsFolder.c_str())));
    if (!Export_Save->Execute()) return;

    CatchUpResults();
    ExportGrid grid;
    const StringGrid& cells = *ui->StringGrid1;
    grid.Rows.reserve(static_cast<std::size_t>(cells.RowCount()));
    for (int row = 0; row < cells.RowCount(); ++row) {
        grid.Rows.push_back(
            {cells.Cell(0, row), cells.Cell(1, row), cells.Cell(2, row), cells.Cell(3, row)});
    }
    grid.Mask = ui->File_Mask->text().toStdString();
    grid.Folders = Text(*ui->lblFolders);
    grid.Files = Text(*ui->lblFiles);
    grid.Bytes = Text(*ui->lblBytes);

    const std::string text =
        ExportFileText(grid, Services.Clock.Now(), PatternsFrom(Services.Regional.Read()));
    const std::string hostPath = QFile::encodeName(Export_Save->FileName()).toStdString();
    try {
        Services.Writer.WriteWhole(hostPath, FileTarget::Chosen, text);
    } catch (const WriteError& error) {
        throw error.Naming(FileShownAs(hostPath));
    }
}

std::string TMain_Form::FileShownAs(const std::string& hostPath) const {
    const std::string drivePath = Services.Files.DrivePathOf(hostPath);
    return drivePath.empty() ? hostPath : drivePath;
}
