#include "SaveDialog.h"

#include <unistd.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <climits>

#include "TypedFileName.h"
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

SaveDialog::SaveDialog(ApplicationServices& app, FileSystem& files, QWidget* parent)
    : QFileDialog(WithoutSettingsFiles(parent)), app_(app), files_(files) {
    // A desktop's own dialog would ignore the placement, might match the filter by case and
    // cannot be driven offscreen.
    setOption(QFileDialog::DontUseNativeDialog);
    // After Qt's own slot, which may have disabled Save for this text.
    if (QLineEdit* edit = NameEdit()) {
        connect(edit, &QLineEdit::textChanged, this, &SaveDialog::KeepSaveEnabled);
    }
}

bool SaveDialog::Execute() {
    OfferFileName();
    // Qt makes the buttons anew when the accept mode is set; the one of this showing is watched.
    if (QPushButton* save = SaveButton()) save->installEventFilter(this);
    chosen_.clear();
    if (app_.RunModal(*this) != QDialog::Accepted || chosen_.isEmpty()) return false;
    fileName_ = chosen_;
    return true;
}

// Qt's dialog keeps what was typed at a cancelled showing; the name offered is the last
// confirmed one, or none.
void SaveDialog::OfferFileName() {
    if (!fileName_.isEmpty()) {
        selectFile(fileName_);
    } else if (QLineEdit* edit = NameEdit()) {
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

QPushButton* SaveDialog::SaveButton() const {
    auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
    return buttons != nullptr ? buttons->button(QDialogButtonBox::Save) : nullptr;
}

QLineEdit* SaveDialog::NameEdit() const {
    return findChild<QLineEdit*>("fileNameEdit");
}

// Qt disables Save for a name longer than the file system takes, without a word; here Save
// stays enabled for every typed name and the press says what is wrong.
bool SaveDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange && watched == SaveButton()) KeepSaveEnabled();
    return QFileDialog::eventFilter(watched, event);
}

void SaveDialog::KeepSaveEnabled() {
    QPushButton* save = SaveButton();
    const QLineEdit* edit = NameEdit();
    if (save != nullptr && edit != nullptr && !save->isEnabled() && !edit->text().isEmpty()) {
        save->setEnabled(true);
    }
}

void SaveDialog::Refuse(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    app_.RunModal(box);
}

QString SaveDialog::ChosenName(const QString& typed) {
    const TypedFileName read = ReadTypedFileName(typed, directory().absolutePath(), files_);
    if (!read.Refusal.isEmpty()) {
        Refuse(read.Refusal);
        return {};
    }
    const QFileInfo info(read.HostPath);
    if (typed == ".." || info.isDir()) {  // opens that folder, as in Qt's dialog
        setDirectory(info.absoluteFilePath());
        NameEdit()->clear();
        return {};
    }
    QString name = info.fileName();
    if (!name.contains('.')) name += '.' + defaultSuffix();
    const QString folder = QDir::cleanPath(info.absolutePath());
    QString full = folder == "/" ? '/' + name : folder + '/' + name;
    // Qt reads a folder's bytes that are not UTF-8 as U+FFFD, so the text no longer says which
    // folder it was; writing by that text would reach another folder, or a new one.
    if (full.contains(QChar::ReplacementCharacter)) {
        Refuse(QString("The name %1 holds bytes that are not text, and cannot be written to "
                       "safely.\nChoose another folder or name.")
                   .arg(full));
        return {};
    }
    if (!QDir(folder).exists()) {
        Refuse(MissingFolderMessage(read.DriveFolder.isEmpty() ? QDir::toNativeSeparators(folder)
                                                               : read.DriveFolder));
        return {};
    }
    const long maxBytes = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    const qsizetype bytes = name.toUtf8().size();
    if (bytes > (maxBytes > 0 ? maxBytes : NAME_MAX)) {
        // The name itself, elided in the middle: a line of hundreds of letters would not wrap.
        const QString shown = name.size() > 60 ? name.left(40) + "\u2026" + name.right(16) : name;
        Refuse(QString("The name %1 is too long: it takes %2 bytes, and a name in this folder "
                       "may take %3.\nChoose a shorter name.")
                   .arg(shown)
                   .arg(bytes)
                   .arg(maxBytes > 0 ? maxBytes : NAME_MAX));
        return {};
    }
    if (QFileInfo::exists(full) &&
        QMessageBox::warning(this, windowTitle(),
                             QString("%1 already exists.\nDo you want to replace it?").arg(name),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes) {
        return {};
    }
    return full;
}

// Qt's own accept would read the name back through selectedFiles(), which parts it at quotes,
// and would take a name whose folder is missing; this one reads the text as typed.
void SaveDialog::accept() {
    const QLineEdit* edit = NameEdit();
    if (edit == nullptr || edit->text().isEmpty()) return;
    chosen_ = ChosenName(edit->text());
    // Past Qt's accept on purpose: it would take the name again from selectedFiles().
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    if (!chosen_.isEmpty()) QDialog::accept();
}
