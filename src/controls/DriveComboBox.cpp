#include "DriveComboBox.h"

#include <algorithm>
#include <cctype>

#include "ApplicationServices.h"
#include "DirectoryListBox.h"
#include "platform/FileSystem.h"

namespace {

char LowerLetter(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string RootOf(char letter) {
    return std::string{letter, ':', '\\'};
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
        addItem(QString("%1: [%2]").arg(QChar(drive.Letter), QString::fromStdString(drive.Root)));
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
