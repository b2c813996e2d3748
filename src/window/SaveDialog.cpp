#include "SaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>

#include "controls/ApplicationServices.h"

namespace {

// Qt's file dialog reads its history, last folder and view from QtProject.conf when it is
// made and writes them back when it goes. The program keeps no settings, so Qt's settings
// files are looked for below a device file, where none can be read or made. This must happen
// before the dialog is made, hence in the base class's argument.
QWidget* WithoutSettingsFiles(QWidget* parent) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, "/dev/null");
    }
    return parent;
}

}  // namespace

SaveDialog::SaveDialog(ApplicationServices& app, QWidget* parent)
    : QFileDialog(WithoutSettingsFiles(parent)), app_(app) {
    // A desktop's own dialog would ignore the placement, might match the filter by case and
    // cannot be driven offscreen.
    setOption(QFileDialog::DontUseNativeDialog);
}

bool SaveDialog::Execute() {
    OfferFileName();
    if (app_.RunModal(*this) != QDialog::Accepted) return false;
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty() || chosen.constFirst().isEmpty()) return false;
    fileName_ = chosen.constFirst();
    return true;
}

// Qt's dialog keeps what was typed at a cancelled showing; the name offered is the last
// confirmed one, or none.
void SaveDialog::OfferFileName() {
    if (!fileName_.isEmpty()) {
        selectFile(fileName_);
    } else if (auto* edit = findChild<QLineEdit*>("fileNameEdit")) {
        edit->clear();
    }
}

void SaveDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) Place();
    QFileDialog::showEvent(event);
}

void SaveDialog::Place() {
    const QScreen* shown = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    if (shown == nullptr) return;
    const QRect free = shown->availableGeometry();
    const QSize frame = frameGeometry().size();
    move(free.left() + (free.width() - frame.width()) / 2,
         free.top() + (free.height() - frame.height()) / 3);
}

// Qt's dialog takes any name whose folder is missing; this one says so and stays open.
void SaveDialog::accept() {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty()) {
        const QFileInfo name(chosen.constFirst());
        if (!name.isDir() && !name.absoluteDir().exists()) {
            QMessageBox box(QMessageBox::Warning, windowTitle(),
                            QString("The folder %1 does not exist.\nCheck the name and try again.")
                                .arg(QDir::toNativeSeparators(name.absolutePath())),
                            QMessageBox::Ok, this);
            app_.RunModal(box);
            return;
        }
    }
    QFileDialog::accept();
}
