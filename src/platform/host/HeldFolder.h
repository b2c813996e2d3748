// A folder opened lately, as it was asked for and with its names on disk, whose descriptor
// may serve for a short while as the start of opening the folders below it.
#pragma once

#include <cstddef>
#include <ctime>
#include <memory>

#include "UniqueFd.h"
#include "platform/DrivePath.h"

struct HeldFolder {
    DrivePath Asked;
    std::shared_ptr<const DrivePath> OnDisk;
    UniqueFd Fd;
    timespec OpenedAt{};  // monotonic

    // True while the descriptor is open and younger than a second.
    bool Fresh() const;
    // True when `path` names a folder below this one by at least one name that must be looked
    // up in it, so that a removed folder, which holds no names, fails the lookup. The first
    // `knownSame` names are known to be this folder's own.
    bool Above(const DrivePath& path, std::size_t knownSame = 0) const;
};
