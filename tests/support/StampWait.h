// Waits until the kernel's coarse real-time clock has passed the time stamps of host folders,
// so that a listing read from then on can be proven current by the folder cache's rule.
#pragma once

#include <string>
#include <vector>

// The clock may lag fine-grained stamps by more than one tick, hence a wait for the stamps
// themselves, not for the next tick.
void AwaitClockPast(const std::vector<std::string>& hostFolders);
