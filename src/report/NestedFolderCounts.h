// The nested count of the full-tree report: how many folders lie below each folder the scan
// enters, from folder-only walks, kept consistent with what the scan itself enters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class NameCollator;

// One folder-only walk of the starting folder counts every folder below it, so a folder the
// scan enters later needs no walk of its own. The tree may change while the scan runs: each
// folder the scan enters is checked against the sub-folders the walk listed in its parent.
// A sub-folder the walk did not list gets a walk of its own; one it listed that the scan
// passes by is taken off. Either way the counts of the open folders, whose rows are written,
// change by the difference. So on a tree that does not change every folder's count is the
// number of folders below it, and on one that does, once the scan is over, the number the
// scan entered below it. This departs on purpose from a nested walk for every folder
// entered, which lists a folder once for itself and once more for each of its ancestors
// (2 x 10^8 folder visits on a chain 20,000 deep) and counts what each walk saw; this lists
// each folder once and counts what the scan entered.
class NestedFolderCounts {
  public:
    // `collator` orders the names of a folder as the scanners do.
    explicit NestedFolderCounts(const NameCollator& collator) : collator_(collator) {}

    // Gets the row and the new count of an open folder whose count changed.
    std::function<void(int row, std::int64_t count)> CountChanged;

    // The scan entered `folder` (its path ends in "\"), whose row is `row`. True when a walk
    // counted it already; otherwise a folder-only walk of it must report each folder it
    // enters to Counted and end with CountEnded.
    bool Enter(const std::string& folder, int row);
    void Counted(const std::string& folder);
    void CountEnded();
    // 1 + the folders below the folder the scan entered last.
    std::int64_t Count() const { return open_.back().Count; }
    // The scan has left its innermost open folder. `complete` unless the scan was stopped:
    // then the sub-folders it did not enter are gone.
    void Leave(bool complete);
    void Clear();
    // The folders entered by all walks since the last Clear.
    std::int64_t EnteredCount() const { return static_cast<std::int64_t>(End()); }

  private:
    // A folder a walk entered, in the walk's order; those below it follow it. The scan enters
    // them in the same order, so the ones it has passed are dropped as it goes.
    struct WalkedFolder {
        std::size_t NameBegin = 0;  // among all names since the last Clear; with its "\"
        std::size_t NameSize = 0;
        std::size_t Folders = 1;  // itself and those below it, as the walk found them
    };
    // A folder the scan entered and has not left.
    struct OpenFolder {
        int Row = 0;
        std::int64_t Count = 0;
        std::size_t NextExpected = 0;  // the next of its sub-folders the walk counted
        std::size_t EndExpected = 0;
    };
    // A folder the running walk entered and has not left.
    struct Walking {
        std::size_t Index = 0;
        std::size_t PathLength = 0;
    };

    // Folders are numbered in the order the walks entered them, from 0 at the last Clear;
    // those before base_ are dropped.
    std::size_t End() const { return base_ + walked_.size(); }
    WalkedFolder& Walked(std::size_t index) { return walked_[index - base_]; }
    const WalkedFolder& Walked(std::size_t index) const { return walked_[index - base_]; }
    std::string_view Name(std::size_t index) const;
    void Open(std::size_t index, int row);
    // The counts of all open folders change by `delta`.
    void Correct(std::int64_t delta);
    // Drops the folders the scan has passed: no open folder expects them any more.
    void DropPassed();

    const NameCollator& collator_;
    std::vector<WalkedFolder> walked_;
    std::string names_;
    std::size_t base_ = 0;       // the number of walked_[0]
    std::size_t namesBase_ = 0;  // where names_ begins among all names since the last Clear
    std::size_t leftSinceDrop_ = 0;
    std::vector<Walking> walking_;
    std::vector<OpenFolder> open_;
    int rowToCount_ = 0;         // the row of the folder the running walk counts
    std::size_t walkBegin_ = 0;  // the number of that walk's first folder
};
