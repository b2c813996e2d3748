// The number of read-ahead workers a user sets with BRACKENFELL_THREADS: a plain decimal
// number from 0 to kMostSetThreads; anything else is not understood and the default holds.
#pragma once

#include <cstddef>
#include <optional>

inline constexpr std::size_t kMostSetThreads = 256;

struct ThreadsSetting {
    std::optional<std::size_t> Threads;  // nothing: the default
    bool Understood = true;              // false when a value was set but not taken
};

// `value` is the variable's text, or null when it is unset; an empty one counts as unset.
ThreadsSetting ReadThreadsSetting(const char* value);
