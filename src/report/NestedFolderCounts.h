// The nested count of the full-tree report: how many folders lie below each folder the scan
// enters, from folder-only counts, kept consistent with what the scan itself enters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FolderTree.h"

class NameCollator;

// One folder-only count of the starting folder counts every folder below it, so a folder the
// scan enters later needs no count of its own. The tree may change while the scan runs: each
// folder the scan enters is checked against the sub-folders the count found in its parent.
// A sub-folder the count did not find gets a count of its own; one it found that the scan
// passes by is taken off. Either way the counts of the open folders, whose rows are written,
// change by the difference. So on a tree that does not change every folder's count is the
// number of folders below it, and on one that does, once the scan is over, the number the
// scan entered below it. This departs on purpose from a nested walk for every folder
// entered, which lists a folder once for itself and once more for each of its ancestors
// (2 x 10^8 folder visits on a chain 20,000 deep) and counts what each walk saw; this lists
// each folder once and counts what the scan entered. What the count found of a folder goes
// once the scan has left it.
class NestedFolderCounts {
  public:
    // `collator` orders the names of a folder as the scanners do.
    explicit NestedFolderCounts(const NameCollator& collator) : collator_(collator) {}

    // Gets the row and the new count of an open folder whose count changed.
    std::function<void(int row, std::int64_t count)> CountChanged;

    // The scan entered `folder` (its path ends in "\"), whose row is `row`. True when a count
    // counted it already; otherwise it must be counted: by a folder-only walk of it that
    // reports each folder it enters to Counted and ends with CountEnded, or whole by
    // CountEnded with the count.
    bool Enter(const std::string& folder, int row);
    void Counted(const std::string& folder);
    void CountEnded();
    void CountEnded(CountedFolder counted);
    // 1 + the folders below the folder the scan entered last.
    std::int64_t Count() const { return open_.back().Count; }
    // The scan has left its innermost open folder. `complete` unless the scan was stopped:
    // then the sub-folders it did not enter are gone.
    void Leave(bool complete);
    void Clear();
    // The folders counted by all counts since the last Clear.
    std::int64_t EnteredCount() const { return entered_; }

  private:
    // A folder the scan entered and has not left, with the sub-folders the count found in it.
    struct OpenFolder {
        int Row = 0;
        std::int64_t Count = 0;
        std::unique_ptr<FolderTree> Below;
        std::size_t NextExpected = 0;  // the next of its sub-folders the scan may enter
    };
    // A folder the running walk entered and has not left.
    struct Walking {
        std::size_t PathLength = 0;
        CountedFolder Counted;
    };

    void Open(int row, CountedFolder counted);
    // Adopts the count of the folder the running count began with.
    void Adopt(CountedFolder counted);
    // The walk has left its innermost open folder, whose parent gains its sub-tree.
    void WalkLeft();
    // The counts of all open folders change by `delta`.
    void Correct(std::int64_t delta);

    const NameCollator& collator_;
    std::vector<Walking> walking_;
    std::vector<OpenFolder> open_;
    int rowToCount_ = 0;  // the row of the folder the running count counts
    std::int64_t entered_ = 0;
};
