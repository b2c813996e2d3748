// The folders below each folder that a folder-only walk passed through, kept until asked for:
// one walk of a tree counts every folder in it, so no folder's count needs a walk of its own.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class NestedFolderCounts {
  public:
    // A folder the walk entered, its path ending in "\"; the walk enters folders in pre-order.
    void Entered(const std::string& folder);
    // The walk is over: each folder still open has had all of its sub-tree counted.
    void WalkEnded();

    bool Known(const std::string& folder) const { return counts_.contains(folder); }
    // 1 + the folders below `folder` at any depth, as the walk found them (0 when it never
    // entered it); the count is forgotten.
    std::int64_t Take(const std::string& folder);
    void Clear();
    // The folders entered by all walks since the last Clear.
    std::int64_t EnteredCount() const { return entered_; }

  private:
    struct OpenFolder {
        std::string Path;
        std::int64_t FirstEntered;  // the walk's count of entered folders when it entered this one
    };

    void CloseLast();

    std::vector<OpenFolder> open_;
    std::unordered_map<std::string, std::int64_t> counts_;
    std::int64_t entered_ = 0;
};
