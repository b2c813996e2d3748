#include "DiskUsageCount.h"

#include <functional>

void DiskUsageCount::Begin(bool eachFileOnce) {
    eachFileOnce_ = eachFileOnce;
    counted_.clear();
}

std::uint64_t DiskUsageCount::Add(const FileUsage& usage) {
    if (eachFileOnce_ && usage.Links > 1 && !counted_.insert({usage.Device, usage.Inode}).second)
        return 0;
    return usage.Allocated;
}

std::size_t DiskUsageCount::FileKeyHash::operator()(const FileKey& key) const {
    return std::hash<std::uint64_t>{}(key.Inode * 0x9E3779B97F4A7C15ULL ^ key.Device);
}
