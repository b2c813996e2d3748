// The Windows-style file system the program sees: drive paths ("C:\Data"), directory search
// by specification and attribute mask, the working folder, drives and their space.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FolderTree.h"
#include "SearchRec.h"

class NameCollator;

// A count of folders begun by FileSystem::StartCountFolders. Destroying it before its end
// stops it at once.
class FolderCount {
  public:
    virtual ~FolderCount() = default;
    // Whether threads count it while its caller goes on; else Finish does the counting.
    virtual bool InBackground() const = 0;
    // True once it is over: Finish then returns at once.
    virtual bool Over() const = 0;
    // The folders counted so far.
    virtual std::size_t Found() const = 0;
    // Counts until the count is over, into `counted`, calling `waiting` about once a frame
    // with the folders counted so far; once that returns false the count ends, with the folder
    // alone. False when the tree is too deep for this count: the caller walks it itself.
    virtual bool Finish(const std::function<bool(std::size_t counted)>& waiting,
                        CountedFolder& counted) = 0;
};

// How much of each entry a search must fill. Kind fills Name and Attr (without the
// read-only bit) from the listing alone; Size and Time stay 0. Full fills everything.
enum class SearchDetail { Full, Kind };

struct DriveInfo {
    char Letter = 'c';  // lower case, as the drive selector holds it
    std::string Root;   // the host folder that is the drive's root, shown beside the letter
};

// The four counts of the space query; on this host S = 1 and B is the fragment size.
struct DiskSpace {
    std::uint64_t SectorsPerCluster = 0;
    std::uint64_t BytesPerSector = 0;
    std::uint64_t FreeClusters = 0;
    std::uint64_t TotalClusters = 0;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Begins a search for `spec` (folder + "\" + pattern with * and ?) with the attribute mask
    // `attr`. Returns kFindOk with the first entry in `rec`, or an error code (FindError.h).
    // On an error no search stays open.
    virtual int FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                          SearchDetail detail = SearchDetail::Full) = 0;
    // As FindFirst, with the entries after "." and ".." in the order of `collator`: by its
    // comparison of their names, a folder's with "\" after it; entries it ties keep the order
    // FindFirst gives them; its entries are those the folder held when it began, whatever
    // changes while it is open. False when this file system gives no such order: no search is
    // begun, and the caller orders the entries itself.
    virtual bool FindFirstCollated(const std::string& /*spec*/, std::int32_t /*attr*/,
                                   const NameCollator& /*collator*/, TSearchRec& /*rec*/,
                                   SearchDetail /*detail*/, int& /*code*/) {
        return false;
    }
    // Moves to the next entry: kFindOk, or kErrorNoMoreFiles at the end.
    virtual int FindNext(TSearchRec& rec) = 0;
    // Ends the search of `rec`; harmless when it is already closed.
    virtual void FindClose(TSearchRec& rec) = 0;
    // The program waits for input. With `scanGoesOn` false no command runs: nothing is kept,
    // no folder stays open (so a drive can be unmounted meanwhile) and no listing stays
    // cached. With it true a command waits inside a loop of its own (a box opened during a
    // scan): reading ahead pauses and folders close, but the listings the scan still needs
    // stay. Open searches stay valid either way.
    virtual void Idle(bool scanGoesOn) = 0;

    // Begins to count the folders of `folder` (a drive path ending in "\") and below it as a
    // folder-only tree scan whose names `collator` orders enters them, on this file system's
    // own threads; nullptr when it offers no such count: the caller walks the tree itself.
    virtual std::unique_ptr<FolderCount> StartCountFolders(const std::string& /*folder*/,
                                                           const NameCollator& /*collator*/) {
        return nullptr;
    }

    // The working folder: "C:\" at a root, "C:\Data" below it.
    virtual std::string CurrentDirectory() = 0;
    // Makes `path` the working folder and the remembered folder of its drive. Returns kFindOk
    // or an error code; on an error nothing changes.
    virtual int SetCurrentDirectory(const std::string& path) = 0;
    // The folder last opened on drive `letter` (its root until one is opened).
    virtual std::string DriveDirectory(char letter) = 0;

    virtual std::vector<DriveInfo> Drives() = 0;
    // The drive whose root `folder` is, when that is another drive than the one the path
    // names: the folder is the mount point of another volume. Nothing otherwise.
    virtual std::optional<char> DriveRootedAt(const std::string& folder) = 0;
    // The space query of a drive root such as "c:\". False (and all four counts 0) when it fails.
    virtual bool GetDiskFreeSpace(const std::string& root, DiskSpace& space) = 0;

    // The folder of the log file and the save dialog's first folder, with its trailing "\";
    // where no drive maps it, its host path ("/" first, names decoded) with a trailing "/". It is
    // the folder of the program's own file, unless that is no folder of the user's own (an
    // installed copy): then the user's state folder, which is made when it is missing.
    virtual std::string ResultsFolder() = 0;
    // The host path of a drive path, or of a path in the host form that ResultsFolder gives,
    // for writing files there; empty when there is none.
    virtual std::string HostPath(const std::string& path) = 0;
    // The drive path ("E:\Data\x.txt") where the absolute host path `hostPath` lies on a
    // drive; empty where it lies on none.
    virtual std::string DrivePathOf(const std::string& hostPath) = 0;
};

// Closes a search when it goes out of scope, on every way out.
class SearchScope {
  public:
    SearchScope(FileSystem& fs, TSearchRec& rec) : fs_(fs), rec_(rec) {}
    ~SearchScope() { fs_.FindClose(rec_); }
    SearchScope(const SearchScope&) = delete;
    SearchScope& operator=(const SearchScope&) = delete;

  private:
    FileSystem& fs_;
    TSearchRec& rec_;
};
