#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "About.h"
#include "Main.h"
#include "controls/PathLabel.h"
#include "controls/RadioGroup.h"
#include "platform/FileSystem.h"
#include "ui_Main.h"

// "Show all Folders" unlocks the file-type choice and the log option; the mask field, its
// label, the log check mark and the log path keep their states either way.
void TMain_Form::Folder_checkClick() {
    const bool allFolders = ui->Folder_check->isChecked();
    ui->Option_Group->setEnabled(allFolders);
    ui->Check_Log->setEnabled(allFolders);
}

void TMain_Form::Option_GroupClick() {
    if (ui->Option_Group->ItemIndex() == 1) {
        ui->File_Mask->setEnabled(true);
        ui->lblFile_Type->setEnabled(true);
        // Typing replaces the mask.
        ui->File_Mask->setFocus();
        ui->File_Mask->selectAll();
    } else {
        ui->File_Mask->setText("*.*");
        ui->File_Mask->setEnabled(false);
        ui->lblFile_Type->setEnabled(false);
    }
}

// Shows where a full-tree scan will write its log file.
void TMain_Form::Check_LogClick() {
    ShowLogPath(ui->Check_Log->isChecked() ? LogFileName() : "");
}

// The path keeps the room up to the first control beside it, beneath which its label lies.
void TMain_Form::ShowLogPath(const std::string& path) {
    PathLabel& label = *ui->Log_Path;
    SetCaption(label, path);
    int room = label.width();
    for (const QWidget* control :
         label.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != &label && !control->isHidden() &&
            control->geometry().intersects(label.geometry()) && control->x() >= label.x()) {
            room = std::min(room, control->x() - label.x());
        }
    }
    label.SetRoom(room);
}

// From now on every activation of the main window comes from the About box and changes nothing.
void TMain_Form::About1Click() {
    AboutShown = true;
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

void TMain_Form::Exit1Click() {
    close();
}
