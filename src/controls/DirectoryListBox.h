// The folder list: the opened folder's path from the drive's root down, then its sub-folders
// sorted without regard to case. Opening a folder makes it the process's working folder.
#pragma once

#include <QIcon>
#include <QListWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/DrivePath.h"

class ApplicationServices;
class FileSystem;
class NameCollator;

class DirectoryListBox : public QListWidget {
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

  signals:
    // The user opened a folder that is the root of drive `letter` (another volume's mount
    // point): the drive selector takes over.
    void DriveRequested(char letter);

  protected:
    // An entry whose name the list's edge cuts shows its whole name and path as a tooltip.
    bool viewportEvent(QEvent* event) override;

  private:
    struct Entry {
        DrivePath Path;
        bool MountPoint = false;
    };

    void Open(int row);
    DrivePath Opened() const;
    // The sub-folders of `folder`, sorted.
    std::vector<Entry> SubFolders(const DrivePath& folder) const;
    void Show(const DrivePath& folder);
    void AddEntry(const QString& text, int level, bool open, Entry entry);

    // Made once: a folder may hold many thousand sub-folders.
    QIcon openIcon_;
    QIcon closedIcon_;
    FileSystem* fs_ = nullptr;
    const NameCollator* collator_ = nullptr;
    std::optional<DrivePath> opened_;
    std::vector<Entry> entries_;
};
