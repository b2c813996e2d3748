// An in-memory Windows-style file system for tests: drives, folders and entries with any
// attribute bits, listed in the order they were added, and failures a real disk cannot make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DrivePath.h"
#include "platform/FileSystem.h"
#include "platform/FindError.h"

class MemoryVolume : public FileSystem {
  public:
    // Drive C: exists from the start, with room to spare; the working folder is C:\.
    MemoryVolume();
    ~MemoryVolume() override;
    MemoryVolume(const MemoryVolume&) = delete;
    MemoryVolume& operator=(const MemoryVolume&) = delete;

    // Building. Paths take every form the search takes; missing parent folders are made.
    // Names are kept exactly as given, so "Makefile" and "makefile" are two entries. A path
    // that cannot be built or found throws std::invalid_argument.
    void AddDrive(char letter, const DiskSpace& space);
    void SetSpaceQueryFails(char letter);
    // Searches on the drive and making one of its folders the working folder fail.
    void SetDriveNotReady(char letter);
    void AddFolder(const std::string& path);
    void AddFile(const std::string& path, std::int64_t size, std::int32_t attr = faArchive,
                 std::int32_t time = 0) {
        AddEntry(path, attr, size, time);
    }
    // An entry with any bits; with faDirectory it is a folder that can hold entries.
    void AddEntry(const std::string& path, std::int32_t attr, std::int64_t size,
                  std::int32_t time = 0);
    // Removes an entry, and everything below it for a folder.
    void Remove(const std::string& path);
    // Every search in the folder fails with `code`.
    void SetUnreadable(const std::string& folderPath, int code = kErrorAccessDenied);
    // A search that names the file without wildcards finds nothing, while listings still
    // show it: the file vanished between a listing and a later look-up.
    void FailLookups(const std::string& filePath);
    // The blocks and identity a full search gives of the entry; none (0 bytes, one name) until set.
    void SetUsage(const std::string& path, const FileUsage& usage);
    void SetResultsFolder(std::string folder) { resultsFolder_ = std::move(folder); }
    // The files of drive `letter` lie in the host folder `folder`, for tests that write real
    // files by drive paths: HostPath and DrivePathOf map between the two.
    void MapToHost(char letter, std::string folder);

    // Inspection.
    std::size_t OpenSearchCount() const { return open_.size(); }
    // How often the program waited for input between two commands, and inside one.
    int IdleBetweenCommands() const { return idleBetweenCommands_; }
    int IdleDuringScans() const { return idleDuringScans_; }
    // The specification of every FindFirst, in order.
    const std::vector<std::string>& SearchLog() const { return searchLog_; }
    void ClearSearchLog() { searchLog_.clear(); }
    bool Exists(const std::string& path);
    std::optional<std::int64_t> FileSize(const std::string& path);

    int FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                  SearchDetail detail = SearchDetail::Full) override;
    int FindNext(TSearchRec& rec) override;
    void FindClose(TSearchRec& rec) override;
    // Counts the waits for input, which hold nothing here.
    void Idle(bool scanGoesOn) override {
        ++(scanGoesOn ? idleDuringScans_ : idleBetweenCommands_);
    }
    std::string CurrentDirectory() override;
    int SetCurrentDirectory(const std::string& path) override;
    std::string DriveDirectory(char letter) override;
    std::vector<DriveInfo> Drives() override;
    // A folder whose path, read under its drive's shown root, is another drive's shown root.
    std::optional<char> DriveRootedAt(const std::string& folder) override;
    bool GetDiskFreeSpace(const std::string& root, DiskSpace& space) override;
    std::string ResultsFolder() override { return resultsFolder_; }
    // Drive paths stand for themselves, so that tests key their injected writers by them, unless
    // their drive is mapped to a host folder; a drive path on a drive that does not exist has none.
    std::string HostPath(const std::string& path) override;
    std::string DrivePathOf(const std::string& hostPath) override;

  private:
    struct Node {
        std::string Name;
        std::int32_t Attr = faDirectory;
        std::int64_t Size = 0;
        std::int32_t Time = 0;
        int UnreadableCode = kFindOk;
        bool FailsLookups = false;
        FileUsage Usage;
        std::vector<std::unique_ptr<Node>> Children;    // in listing order
        std::unordered_map<std::string, Node*> ByName;  // exact names, for quick look-ups
    };
    struct Drive {
        DiskSpace Space;
        bool SpaceQueryFails = false;
        bool NotReady = false;
        Node Root;
        DrivePath Remembered;
    };
    struct Reached {
        Node* Found = nullptr;
        int Code = kFindOk;
    };

    std::optional<DrivePath> Resolve(const std::string& path);
    Drive* FindDrive(char letter);
    // The folder `folder`, made with its parents where missing (exact names; `path` for errors).
    Node& MakeFolders(const std::string& path, const DrivePath& folder);
    // Appends a new folder named `name` to the listing of `folder`.
    static Node& NewChild(Node& folder, const std::string& name);
    // The entry of `folder` named `name`: the exact name first, else one equal ignoring case.
    static Node* Child(const Node& folder, std::string_view name);
    // The entry at `path`, whose names become the stored ones; or the code of the failing step.
    Reached Find(DrivePath& path);
    // As Find, for a folder that a search may list.
    Reached FindFolder(DrivePath& path);
    Drive& ExistingDrive(char letter);
    // The entry at `path` by the search's rules, or nullptr.
    Node* Lookup(const std::string& path);
    Node& Existing(const std::string& path);
    // What a search of `folder` for `pattern` with `mask` returns, in listing order.
    std::vector<TSearchRec> Matches(const Node& folder, bool isRoot, const std::string& pattern,
                                    std::int32_t mask) const;

    std::map<char, Drive> drives_;
    DrivePath working_;
    std::string resultsFolder_ = "C:\\Program\\";
    std::map<char, std::string> hostFolders_;
    std::map<FindHandle, std::vector<TSearchRec>> open_;  // entries not yet handed out, reversed
    FindHandle lastHandle_ = kNoSearch;
    std::vector<std::string> searchLog_;
    int idleBetweenCommands_ = 0;
    int idleDuringScans_ = 0;
};
