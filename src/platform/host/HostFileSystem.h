// The Windows-style file system over the host's POSIX file systems: drives from the mount
// table, names through the name codec, links and other volumes never followed.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryReader.h"
#include "FolderLister.h"
#include "FolderResolver.h"
#include "HeldFolders.h"
#include "KeptFolder.h"
#include "MountTable.h"
#include "RecentListings.h"
#include "platform/DrivePath.h"
#include "platform/FileSystem.h"

class HostFileSystem : public FileSystem {
  public:
    // `useOpenat2` false takes the resolution of kernels without openat2.
    explicit HostFileSystem(MountTable mounts = MountTable::ReadHost(),
                            bool useOpenat2 = FolderResolver::Openat2Available());
    HostFileSystem(const HostFileSystem&) = delete;
    HostFileSystem& operator=(const HostFileSystem&) = delete;

    int FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                  SearchDetail detail = SearchDetail::Full) override;
    int FindNext(TSearchRec& rec) override;
    void FindClose(TSearchRec& rec) override;

    std::string CurrentDirectory() override;
    int SetCurrentDirectory(const std::string& path) override;
    std::string DriveDirectory(char letter) override;

    std::vector<DriveInfo> Drives() override;
    std::optional<char> DriveRootedAt(const std::string& folder) override;
    bool GetDiskFreeSpace(const std::string& root, DiskSpace& space) override;

    std::string ProgramFolder() override;
    std::string HostPath(const std::string& path) override;

    // Closes the folders kept for the searches that follow one another, and the drives' roots,
    // and forgets the listings read lately; the program calls it whenever it waits for input,
    // so that no folder stays open, and no drive other than the working folder's busy (it
    // could not be unmounted), meanwhile.
    void LetGoOfOpenFolders();

  private:
    struct Search {
        FindHandle Handle = kNoSearch;
        Listing Found;
        std::size_t Next = 0;
        std::shared_ptr<const DrivePath> Folder;  // with the names as they are on disk
        // The kept folder of which Found lists every entry by kind, read from ReadStart on;
        // 0 for none.
        std::uint64_t CompleteOf = 0;
        timespec ReadStart{};
        bool ReadFromDisk = false;  // rather than taken from a listing read before
    };

    // Fills the search's entries and folder with what `spec` finds; kFindOk when there is at
    // least one entry.
    int Collect(const std::string& spec, std::int32_t attr, SearchDetail detail, Search& search);
    // Opens the folder `asked` and keeps it; `absoluteFolder` is how it was asked for, if in
    // the absolute form.
    int KeepFolder(std::string_view absoluteFolder, DrivePath asked);
    // Searches the kept folder; nothing when a `reused` folder turned out to be gone, so that
    // the path must be opened again.
    std::optional<int> SearchKept(std::string_view pattern, std::int32_t attr, SearchDetail detail,
                                  bool reused, Search& search);
    // Fills the search from the kept listing, which still holds the folder's entries.
    void TakeKeptListing(std::string_view pattern, std::int32_t attr, Search& search);
    Listing SpareListing();
    // Takes the records of "." and ".." of `path` from the search that is listing its parent.
    void KnownDots(const DrivePath& path, SearchedFolder& folder);
    Search* OpenSearch(FindHandle handle);

    DrivePath RememberedFolder(char letter) const;
    std::optional<DrivePath> Resolve(std::string_view path) const;
    // The open root of a drive; nothing when the drive is unknown or its root will not open.
    const DriveRoot* Root(char letter);
    // Opens the folder `path`, from the nearest folder held above it if any; its names become
    // the names as they are on disk.
    int OpenFolder(DrivePath& path, int flags, UniqueFd& folder);

    MountTable mounts_;
    DirectoryReader reader_;
    FolderResolver resolver_;
    FolderLister lister_;
    std::array<std::optional<DriveRoot>, 26> roots_;
    std::array<std::optional<DrivePath>, 26> remembered_;
    // The working folder, kept as the path that was set, as Windows keeps it; the process's
    // own working folder follows it.
    DrivePath working_;
    KeptFolder kept_;
    HeldFolders held_;  // the folders above the kept one, opened before it
    RecentListings recent_;
    std::vector<Search> searches_;  // open searches, the newest last
    std::vector<Listing> spareListings_;
    FindHandle lastHandle_ = kNoSearch;
};
