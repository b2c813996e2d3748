// The folder list: the opened folder's path from the drive's root down, then its sub-folders
// sorted without regard to case. Opening a folder makes it the process's working folder.
#pragma once

#include <QListView>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DrivePath.h"

class ApplicationServices;
class FileSystem;
class NameCollator;

class FolderListModel;

class DirectoryListBox : public QListView {
    Q_OBJECT

  public:
    static constexpr int kItemHeight = 16;

    explicit DirectoryListBox(QWidget* parent = nullptr);

    // Errors of a double-click go to `app`'s error box.
    void Bind(FileSystem& fs, const NameCollator& collator, ApplicationServices& app);

    // The opened folder: "C:\" at a root, "C:\Data" below it; the working folder until one
    // is opened.
    std::string Directory() const;
    // Opens `path` (any drive path form, resolved from the opened folder; "\" is its drive's
    // root) and makes it the working folder. Throws std::runtime_error when the folder cannot
    // be entered; nothing changes then.
    void SetDirectory(const std::string& path);

    // The full drive path of the folder an entry stands for.
    std::string EntryPath(int row) const;
    // The entries shown, the one selected (-1 for none), and what an entry shows and where.
    int Count() const;
    int CurrentRow() const;
    void SetCurrentRow(int row);
    QString EntryText(int row) const;
    QRect EntryRect(int row) const;

  signals:
    // The user opened a folder that is the root of drive `letter` (another volume's mount
    // point): the drive selector takes over.
    void DriveRequested(char letter);

  protected:
    // An entry whose name the list's edge cuts shows its whole name and path as a tooltip.
    bool viewportEvent(QEvent* event) override;

  private:
    void Open(int row);
    DrivePath Opened() const;
    // The sub-folders of `folder`, sorted, each with whether it is a mount point.
    std::vector<std::pair<std::string, bool>> SubFolders(const DrivePath& folder) const;
    void Show(const DrivePath& folder);

    FolderListModel* rows_;
    FileSystem* fs_ = nullptr;
    const NameCollator* collator_ = nullptr;
    std::optional<DrivePath> opened_;
};
