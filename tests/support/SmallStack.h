// Runs a function on a thread of its own whose stack is small and fixed, so a test shows
// that the work needs no stack in proportion to the depth of a tree.
#pragma once

#include <cstddef>
#include <functional>

// Runs `work` to its end on a thread with a stack of `bytes`; an exception it throws is
// thrown again on the caller's thread.
void RunOnSmallStack(std::size_t bytes, const std::function<void()>& work);
