#include "DriveComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <cctype>

#include "ApplicationServices.h"
#include "DirectoryListBox.h"
#include "NameDrawing.h"
#include "platform/FileSystem.h"
#include "platform/NameCodec.h"

namespace {

char LowerLetter(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string RootOf(char letter) {
    return std::string{letter, ':', '\\'};
}

// A host folder's path with each of its names in the program's form: a byte that is not UTF-8
// is kept, to be drawn as such, instead of becoming a replacement character.
QString ShownRoot(const std::string& hostRoot) {
    std::string shown;
    std::size_t from = 0;
    for (std::size_t slash = hostRoot.find('/'); slash != std::string::npos;
         from = slash + 1, slash = hostRoot.find('/', from)) {
        shown += DecodeName(std::string_view(hostRoot).substr(from, slash - from)) + '/';
    }
    shown += DecodeName(std::string_view(hostRoot).substr(from));
    return QString::fromStdString(shown);
}

}  // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {}

void DriveComboBox::Bind(FileSystem& fs, DirectoryListBox& folders, ApplicationServices& app) {
    fs_ = &fs;
    folders_ = &folders;
    // Qt raises activated for the drive already selected too; ChooseDrive ignores that one.
    connect(this, &QComboBox::activated, this, app.Guard<int>([this](int index) {
        if (index >= 0 && index < static_cast<int>(letters_.size())) ChooseDrive(letters_[index]);
    }));
    connect(&folders, &DirectoryListBox::DriveRequested, this,
            app.Guard<char>([this](char letter) { ChooseDrive(letter); }));
}

void DriveComboBox::SelectWorkingDrive() {
    clear();
    letters_.clear();
    for (const DriveInfo& drive : fs_->Drives()) {
        letters_.push_back(drive.Letter);
        addItem(QString("%1: [%2]").arg(QChar(drive.Letter), ShownRoot(drive.Root)));
    }
    const std::string working = fs_->CurrentDirectory();
    drive_ = LowerLetter(working.at(0));
    ShowSelected();
    OpenOrRoot(working, drive_);
    emit Change();
}

void DriveComboBox::ChooseDrive(char letter) {
    letter = LowerLetter(letter);
    // A disabled selector changes no drive, neither from its list nor through the folder list.
    if (letter == drive_ || !isEnabled()) return;
    try {
        OpenOrRoot(fs_->DriveDirectory(letter), letter);
    } catch (...) {
        // The header must never name a drive other than the one whose folder Start scans.
        drive_ = LowerLetter(folders_->Directory().at(0));
        ShowSelected();
        throw;
    }
    drive_ = letter;
    ShowSelected();
    emit Change();
}

void DriveComboBox::OpenOrRoot(const std::string& folder, char letter) {
    const std::string root = RootOf(letter);
    try {
        folders_->SetDirectory(folder);
    } catch (...) {
        // The folder may have been removed, or may not be entered: the root is tried before
        // giving up.
        if (folder.size() <= root.size()) throw;
        folders_->SetDirectory(root);
    }
}

void DriveComboBox::ShowSelected() {
    const auto at = std::find(letters_.begin(), letters_.end(), drive_);
    setCurrentIndex(at == letters_.end() ? -1 : static_cast<int>(at - letters_.begin()));
}

void DriveComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    // Where and how the style draws the label's text: left in the edit field, one pixel in.
    const QRect field =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .adjusted(1, 0, -1, 0);
    DrawNameCentred(painter, field, text);
}
