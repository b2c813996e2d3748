#include "NestedFolderCounts.h"

void NestedFolderCounts::Entered(const std::string& folder) {
    // In pre-order a folder's sub-tree ends where a path no longer lies below it.
    while (!open_.empty() && !folder.starts_with(open_.back().Path)) CloseLast();
    open_.push_back({folder, entered_});
    ++entered_;
}

void NestedFolderCounts::WalkEnded() {
    while (!open_.empty()) CloseLast();
}

std::int64_t NestedFolderCounts::Take(const std::string& folder) {
    const auto found = counts_.find(folder);
    if (found == counts_.end()) return 0;
    const std::int64_t count = found->second;
    counts_.erase(found);
    return count;
}

void NestedFolderCounts::Clear() {
    open_.clear();
    counts_.clear();
    entered_ = 0;
}

void NestedFolderCounts::CloseLast() {
    counts_[open_.back().Path] = entered_ - open_.back().FirstEntered;
    open_.pop_back();
}
