// Reads the entries of one open host folder as a directory search gives them: names decoded,
// attribute bits, and for a full search sizes and times, sorted into the listing order.
// Each thread that reads folders has its own lister.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CountedNames.h"
#include "DirectoryReader.h"
#include "FolderState.h"
#include "ListedEntries.h"
#include "platform/FileSystem.h"
#include "platform/host/base/DosTime.h"
#include "platform/host/base/MountTable.h"

// The open folder a read lists, and what is known of it.
struct SearchedFolder {
    int Fd = -1;
    bool DriveRoot = false;
    std::uint64_t Volume = 0;   // of the drive: a folder is only ever opened on its own drive
    std::string_view HostPath;  // for the mount-point rule of a Kind read
    bool MountsBelow = false;   // some mount point lies below it: a Kind read asks the table
    // Its size by the status read as it was opened: a wide folder is counted before it is
    // read. 0 when not known: the read then takes its room as it goes.
    std::uint64_t Bytes = 0;
    // Opened for this read and never read before: its entries are read from its start
    // without seeking there.
    bool Fresh = false;
};

class FolderLister {
  public:
    explicit FolderLister(const MountTable& mounts);

    // The entries of `folder` but "." and ".." that match `pattern` and pass `mask`, by key
    // and name, into the empty `entries`. Reads the folder from its start. Returns 0 or the
    // errno of the read.
    int Read(const SearchedFolder& folder, std::string_view pattern, std::int32_t mask,
             SearchDetail detail, ListedEntries& entries);
    // As Read, the folder's names being `names`, which an earlier read of it found
    // (CountedNames.h), not read again: each entry is looked at as Read looks at it, and one
    // gone since is left out, as Read leaves out one gone between its listing and its look.
    int ReadNamed(const SearchedFolder& folder, const CountedNames::Names& names,
                  std::string_view pattern, std::int32_t mask, SearchDetail detail,
                  ListedEntries& entries);
    // The full record of the entry `hostName` of the folder but its name; false, with errno
    // set, when there is none. The identity of a file of one name is left out.
    bool Stat(const SearchedFolder& folder, const char* hostName, TSearchRec& rec);
    // The full record of a folder itself, for "." and "..", but its name.
    void FolderRecord(const FolderState& state, TSearchRec& rec);

    // The record a Kind search gives of an entry read in full.
    static void MakeKind(TSearchRec& rec);
    // True when a read by `pattern` and `mask` holds every entry of its folder, whose entries
    // have the attributes `attrs` between them.
    static bool TakesEverything(std::string_view pattern, std::int32_t mask, std::int32_t attrs);

  private:
    // Past this size (of the folder as the host gives it) a folder's entries are counted
    // before they are read.
    static constexpr off_t kWideFolderBytes = off_t{256} * 1024;
    // Past this the room of a read's entries, keys and order is given back after it: a wide
    // folder's would otherwise stay with the thread for the rest of the scan.
    static constexpr std::size_t kKeptRoomBytes = std::size_t{256} * 1024;

    // Gives `entries` and the read's keys room for the folder's entries, counted first, when
    // the host gives the folder as wide; `counted` tells whether it did.
    int MakeRoom(const SearchedFolder& folder, ListedEntries& entries, bool& counted);
    // Gives `entries` and the read's keys room for `count` entries of `nameBytes`.
    void Reserve(std::size_t count, std::size_t nameBytes, ListedEntries& entries);
    // Lists the entries `forEach(visit)` gives (as DirectoryReader::ForEach does, returning 0
    // or an errno) into `entries`, or into the room of the lister when not `counted` first.
    template <class ForEach>
    int ReadEach(const SearchedFolder& folder, std::string_view pattern, std::int32_t mask,
                 SearchDetail detail, bool counted, ListedEntries& entries, ForEach&& forEach);
    // Sorts `entries` by key and name.
    void Sort(ListedEntries& entries);

    bool KindOfEntry(const SearchedFolder& folder, std::string_view hostName, unsigned char type,
                     bool mountsBelow, TSearchRec& rec) const;

    const MountTable& mounts_;
    DirectoryReader reader_;
    DosTimePacker times_;
    // The listing keys of a read's records end to end in one text (`keyEnds_` where each
    // ends): a folder of many entries costs no string per key.
    std::string keys_;
    std::vector<std::uint32_t> keyEnds_;
    std::vector<std::uint32_t> order_;
    TSearchRec rec_;  // the entry being read
    // A folder not counted first is read here, then copied into room of its size: a listing
    // holds no room that its growth left over, and the room here is reused.
    ListedEntries read_;
};
