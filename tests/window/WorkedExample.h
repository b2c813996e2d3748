// The small tree both scan modes are checked against: C:\Data with a.txt, the sub-folder X
// (b.txt and the sub-folder Z with the empty c.txt) and the sub-folder Y (d.txt).
#pragma once

#include "platform/memory/MemoryVolume.h"

inline void AddWorkedExample(MemoryVolume& volume) {
    volume.AddFile("C:\\Data\\a.txt", 2048000);
    volume.AddFile("C:\\Data\\X\\b.txt", 512000);
    volume.AddFile("C:\\Data\\X\\Z\\c.txt", 0);
    volume.AddFile("C:\\Data\\Y\\d.txt", 1024000);
}
