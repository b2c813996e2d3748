// The order in which the read-ahead takes the folders waiting: the walk's own, so that workers
// stay just ahead of it, whichever of them finishes a folder first.
//
// First the sub-folders of the deepest listing the walk scheduled (it enters them next), of two
// at one depth the later listing's; below each such listing the folders in the order the walk
// enters them, depth first. That last order is a number: a folder's sub-folders split its
// range among them in listing order, so every folder below one comes before that folder's next
// sibling. Some twenty levels of wide folders use the range up, and the folders below tie:
// that costs order, never a result.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>

class WalkPlace {
  public:
    // The place of the `index`th of `count` sub-folders of a listing the walk scheduled, at
    // `depth` below its drive's root, the `serial`th it scheduled.
    static WalkPlace OfScheduled(std::size_t depth, std::uint64_t serial, std::size_t index,
                                 std::size_t count) {
        WalkPlace listing;
        listing.negativeDepth_ = -static_cast<std::int64_t>(depth);
        listing.negativeSerial_ = -static_cast<std::int64_t>(serial);
        return listing.Below(index, count);
    }

    // The place of the `index`th of `count` sub-folders of the folder at this place.
    WalkPlace Below(std::size_t index, std::size_t count) const {
        WalkPlace below = *this;
        below.width_ = width_ / count;
        below.position_ = position_ + index * below.width_;
        return below;
    }

    // True when the walk enters this folder before `other`.
    bool operator<(const WalkPlace& other) const {
        return std::tie(negativeDepth_, negativeSerial_, position_) <
               std::tie(other.negativeDepth_, other.negativeSerial_, other.position_);
    }

  private:
    std::int64_t negativeDepth_ = 0;
    std::int64_t negativeSerial_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t width_ = std::numeric_limits<std::uint64_t>::max();  // of the range below
};
