// The drive selector bound to a folder list: lists the machine's drives, holds the selected
// one, and moves the folder list to a newly chosen drive before it raises Change. Each drive
// shows its letter and its root, the root's names as the folder list shows names.
#pragma once

#include <QComboBox>
#include <vector>

class ApplicationServices;
class DirectoryListBox;
class FileSystem;

class DriveComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Also follows the folder list onto another drive's root; errors of a user's choice go
    // to `app`'s error box.
    void Bind(FileSystem& fs, DirectoryListBox& folders, ApplicationServices& app);

    // Fills the list, selects the drive of the working folder and opens that folder in the
    // folder list (its drive's root when it cannot be entered), then raises Change.
    void SelectWorkingDrive();
    // What choosing `letter` does: nothing for the selected drive or while the selector is
    // disabled; else the folder list moves to the drive's remembered folder, or to its root
    // when that folder cannot be entered, and Change is raised. When the drive cannot be entered
    // the selection goes back to the folder list's drive and the error is thrown.
    void ChooseDrive(char letter);

    // The selected drive's letter, in lower case.
    char Drive() const { return drive_; }

  signals:
    void Change();

  protected:
    // The selected drive's text drawn as the folder list draws names (NameDrawing.h).
    void paintEvent(QPaintEvent* event) override;

  private:
    // Opens `folder` of drive `letter` in the folder list, or else that drive's root.
    void OpenOrRoot(const std::string& folder, char letter);
    void ShowSelected();

    FileSystem* fs_ = nullptr;
    DirectoryListBox* folders_ = nullptr;
    std::vector<char> letters_;
    char drive_ = 'c';
};
