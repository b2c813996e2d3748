// The Windows-style file system over the host's POSIX file systems: drives from the mount
// table, names through the name codec, links and other volumes never followed. A thin face
// over the folder chain (how folders are opened) and the folder cache (what is reused).
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CountedNames.h"
#include "EntryCollation.h"
#include "FolderCache.h"
#include "FolderChain.h"
#include "FolderLister.h"
#include "ParallelFolderCount.h"
#include "ReadAhead.h"
#include "platform/DrivePath.h"
#include "platform/FileSystem.h"
#include "platform/host/base/MountTable.h"

class HostFileSystem : public FileSystem {
  public:
    // `useOpenat2` false takes the opening of kernels without openat2; `rule` is the cache's;
    // `threads` workers read ahead of the walks (a base of none: the walk reads every folder
    // itself), started by `startThread` (empty: the standard one).
    explicit HostFileSystem(MountTable mounts = MountTable::ReadHost(),
                            bool useOpenat2 = FolderChain::Openat2Available(), ReuseRule rule = {},
                            ReadAhead::Workers threads = ReadAhead::DefaultWorkers(),
                            ReadAhead::ThreadStarter startThread = {});
    ~HostFileSystem() override;
    HostFileSystem(const HostFileSystem&) = delete;
    HostFileSystem& operator=(const HostFileSystem&) = delete;

    int FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                  SearchDetail detail = SearchDetail::Full) override;
    bool FindFirstCollated(const std::string& spec, std::int32_t attr, const NameCollator& collator,
                           TSearchRec& rec, SearchDetail detail, int& code) override;
    int FindNext(TSearchRec& rec) override;
    void FindClose(TSearchRec& rec) override;
    void Idle(bool scanGoesOn) override;
    std::unique_ptr<FolderCount> StartCountFolders(const std::string& folder,
                                                   const NameCollator& collator) override;

    std::string CurrentDirectory() override;
    int SetCurrentDirectory(const std::string& path) override;
    std::string DriveDirectory(char letter) override;

    std::vector<DriveInfo> Drives() override;
    std::optional<char> DriveRootedAt(const std::string& folder) override;
    bool GetDiskFreeSpace(const std::string& root, DiskSpace& space) override;

    std::string ResultsFolder() override;
    std::string HostPath(const std::string& path) override;
    std::string DrivePathOf(const std::string& hostPath) override;

    // For tests: the folder descriptors held, the listings cached, the folders read so far.
    std::size_t HeldFolders() const { return chain_.HeldCount(); }
    std::size_t CachedListings() const { return cache_->Count(); }
    std::size_t FoldersRead() const { return foldersRead_; }
    std::size_t ReadAheadThreads() const { return readAhead_.Threads(); }
    std::size_t ReadAheadBusy() const { return readAhead_.Busy(); }
    // The folders whose names a count keeps for the read-ahead, not read ahead yet.
    std::size_t CountedNamesKept() const { return countedNames_ ? countedNames_->Count() : 0; }

  private:
    struct Search {
        FindHandle Handle = kNoSearch;
        SharedListing Listing;
        std::vector<TSearchRec> Own;          // "." and "..", or the one entry looked up
        std::vector<std::uint32_t> Selected;  // positions in Listing, in order, unless All
        bool All = false;                     // every entry of Listing
        // With All, the order of its collation that Listing carries; nullptr: listing order.
        const std::vector<std::uint32_t>* InOrder = nullptr;
        bool Kind = false;  // a by-kind search of a listing read in full
        // A listing search, of the folder the chain reached `Depth` below the root of the drive
        // `Drive`, named so (two drives may lie on one volume: a path hash is the volume's).
        bool Lists = false;
        char Drive = 0;
        std::size_t Depth = 0;
        std::uint64_t PathHash = 0;
        std::size_t Next = 0;
        std::size_t Size() const {
            return Own.size() + (All ? Listing->Entries.Count() : Selected.size());
        }
    };

    DrivePath RememberedFolder(char letter) const;
    std::optional<DrivePath> Resolve(std::string_view path) const;
    // The folder `path` as the chain takes it ("X:\" or "X:\a\b"); nothing when unresolvable.
    // False when it cannot be resolved.
    bool ChainPath(std::string_view path, std::string& text) const;
    // True when `folder` (as a search's specification gives it) names the chain's folder and
    // the listing the walk took of it is in full.
    bool InVisitedFolder(std::string_view folder) const;
    // The open root of a drive; nothing when the drive is unknown or its root will not open.
    const DriveRoot* Root(char letter);
    // Opens the folder `asked` (a chain path) as the one searches go to; with `state` it is
    // only looked at, and opened once its descriptor is needed, unless `knower` knows it.
    int OpenFolder(const std::string& asked, FolderState* state = nullptr,
                   FolderChain::Knower* knower = nullptr);
    // Looks at it and reads its state, once more when it was found removed.
    int Reach(const std::string& asked, FolderState& now, FolderChain::Knower* knower = nullptr);
    // The chain's folder, open as `fd`.
    SearchedFolder Searched(int fd, bool mountsBelow) const;
    std::optional<std::string> FindIgnoringCase(int fd, std::string_view name);
    // A listing of the open folder by kind of every entry, read now, cached.
    SharedListing ReadNames(int fd, const FolderState& now);

    // FindFirst, its listings in the order of `order` where one is given.
    int Begin(const std::string& spec, std::int32_t attr, TSearchRec& rec, SearchDetail detail,
              const std::shared_ptr<EntryCollation>& order);
    class ReadInSearch;
    // Lists the folder `asked` for `search`.
    int List(const std::string& asked, std::string_view pattern, std::int32_t attr,
             SearchDetail detail, const std::shared_ptr<EntryCollation>& order, Search& search);
    // Picks the entries of the search's listing that `pattern` and `attr` give (all of them
    // where the listing was `selected` so), in `order` where one is given.
    void Select(std::string_view pattern, std::int32_t attr, bool selected,
                const std::shared_ptr<EntryCollation>& order, Search& search);
    // The detail the walk needs of a folder searched in `detail`.
    SearchDetail Needed(SearchDetail detail, bool mountsBelow) const;
    // The first search still open, begun since the latest wait, of a folder above the chain's
    // deepest: a read ahead of the deepest begun after it stands without a look at the folder
    // (FolderCache.h). None: a handle past every search.
    std::uint64_t TrustedSince() const;
    // The positions of `listing`'s entries in `order`'s collation, its own where it carries it.
    const std::vector<std::uint32_t>& CollatedPositions(const FolderListing& listing,
                                                        const EntryCollation& order);
    int LookUp(const std::string& asked, std::string_view name, std::int32_t attr,
               SearchDetail detail, Search& search);
    void AddDots(std::string_view pattern, std::int32_t attr, SearchDetail detail,
                 const FolderState& now, Search& search);
    Search* OpenSearch(FindHandle handle);

    MountTable mounts_;
    FolderChain chain_;
    std::shared_ptr<FolderCache> cache_;
    // The names the nested count reads, for the read-ahead's reads in full (none without it).
    std::shared_ptr<CountedNames> countedNames_;
    ReadAhead readAhead_;
    ParallelFolderCount::Settings countSettings_;
    FolderLister lister_;
    std::array<std::optional<DriveRoot>, 26> roots_;
    std::array<std::optional<DrivePath>, 26> remembered_;
    // The working folder, kept as the path that was set, as Windows keeps it; the process's
    // own working folder follows it.
    DrivePath working_;
    // The listing the last listing search of the chain's folder took: the look-ups of names
    // in that folder that follow are answered from it.
    SharedListing visit_;
    std::vector<Search> searches_;  // open searches, the newest last
    std::string askedText_;         // the folder of the latest search, as the chain takes it
    FindHandle lastHandle_ = kNoSearch;
    FindHandle trustedFrom_ = kNoSearch;  // the first search begun since the latest wait
    std::size_t foldersRead_ = 0;
    // A walk looks files up by name after listing their folder by kind: read ahead in full.
    bool sizesWanted_ = false;
    // The collation the last ordered search asked for, the collations made so far, and room
    // for the walking thread's ordering of a listing that does not carry it.
    std::shared_ptr<EntryCollation> collation_;
    std::uint64_t collations_ = 0;
    std::vector<std::uint32_t> collated_;
    CollationRoom collationRoom_;
};
