// The folders on the way down to the latest folder opened, held for a short while, so that a
// folder below one of them is opened from it rather than by every name from its drive's root.
#pragma once

#include <vector>

#include "HeldFolder.h"

// Reusing them is sound for the reasons the kept folder is: each is held for at most a second
// and never while the program waits for input. A folder removed meanwhile holds no names, so
// opening below it fails, and the folder is then opened by its path from the root.
class HeldFolders {
  public:
    // The deepest fresh folder held that `path` lies below; nullptr when none is.
    const HeldFolder* Above(const DrivePath& path) const;
    // Keeps only the folders that `next`, the folder opened now, lies below, and `previous`,
    // the folder let go for it, when it is one of those.
    void Update(const DrivePath& next, HeldFolder previous);
    void Drop();

  private:
    std::vector<HeldFolder> chain_;  // each below the one before it
};
