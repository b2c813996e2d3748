// The space files take on the disk: the bytes of each file's blocks, at every name, or, counted
// as du counts it, at the first of its names the count meets, a further name of a file of
// several names adding nothing. Only files of several names are remembered, so memory grows
// with those alone.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "platform/SearchRec.h"

class DiskUsageCount {
  public:
    // Each file once when `eachFileOnce`, else at every name.
    void Begin(bool eachFileOnce);
    // The bytes `usage` adds: its blocks' bytes, or 0 for a file counted before when each file
    // counts once.
    std::uint64_t Add(const FileUsage& usage);

  private:
    struct FileKey {
        std::uint32_t Device = 0;
        std::uint64_t Inode = 0;
        friend bool operator==(const FileKey&, const FileKey&) = default;
    };
    struct FileKeyHash {
        std::size_t operator()(const FileKey& key) const;
    };

    bool eachFileOnce_ = false;
    std::unordered_set<FileKey, FileKeyHash> counted_;  // the files of several names met
};
