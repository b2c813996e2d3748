// The folder the latest search opened, kept open for the searches of the same folder that
// follow it, with the last complete listing of its entries while that stays true.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "FolderLister.h"
#include "HeldFolder.h"

// Why reusing it is sound: a search already reads its folder through the descriptor it opened
// at its start, so a folder renamed or replaced while one search runs is read as it was when
// opened. Keeping the descriptor for at most a second, only until a search of another folder
// and never while the program waits for input, widens that to the run of searches one folder
// visit makes (a listing, another, the look-ups of its files). A folder removed meanwhile is
// caught: its descriptor lists nothing and has no link left, and the search is made again on the
// path.
class KeptFolder {
  public:
    // True when the folder asked for as `asked` is kept and still fresh.
    bool Holds(const DrivePath& asked) const;
    // The same for an absolute folder path as text, which saves resolving it.
    bool Holds(std::string_view absoluteFolder) const;
    // Keeps `fd`, the folder opened for `asked` (given as `absoluteFolder`, or by a path of
    // another form when that is empty), whose names on disk are `onDisk`; the folder kept
    // before is let go, and with it its listing.
    void Keep(std::string_view absoluteFolder, DrivePath asked, DrivePath onDisk, UniqueFd fd);
    void Drop();
    // Lets the folder go as Drop does, giving it away.
    HeldFolder Release();

    // The folder, when it is fresh and `path` lies below it.
    const HeldFolder* Above(const DrivePath& path) const;
    int Fd() const { return folder_.Fd.Get(); }
    // The names on disk, shared with the searches made in the folder.
    const std::shared_ptr<const DrivePath>& OnDisk() const { return folder_.OnDisk; }
    // Tells one kept folder from the next; never 0 once a folder was kept.
    std::uint64_t Generation() const { return generation_; }

    enum class State { Removed, Changed, Unchanged };
    // Whether the folder was removed, or else whether the kept listing still holds what the
    // folder holds: its modification time must lie well before the listing was read, so that
    // any later change moves it even on file systems that store times coarsely.
    State Check() const;
    const Listing& KeptListing() const { return listing_; }
    Listing& KeptListing() { return listing_; }
    // Keeps `listing`, every entry of the folder by kind, read from `readStart` on; gives back
    // the listing it replaces, for reuse.
    Listing KeepListing(Listing listing, const timespec& readStart);
    // Gives the kept listing away for `storage`, an unused listing: the folder holds none
    // until the next is kept.
    Listing TakeListing(Listing storage);
    const timespec& ReadStart() const { return readStart_; }

  private:
    std::string absoluteFolder_;
    HeldFolder folder_;
    std::uint64_t generation_ = 0;
    Listing listing_;
    bool hasListing_ = false;
    timespec readStart_{};  // real time, as the file system stamps changes
};
