// How many of the read-ahead's workers read at once. A read that returns at once keeps a CPU
// busy, so `base` of them (about the CPUs) read at a time; a worker whose reads wait in the
// kernel (a disk not in the page cache, a slow network) uses no CPU while it waits, so each
// such worker lets one more read, up to `most`. The extra ones sleep again once reads return
// at once: each worker's first read that does gives its slot back.
//
// Whether a read waited is each worker's own look (ReadWatch): reads are timed by the
// monotonic clock, which costs no system call; one that took less than `slow` returned at
// once. The read after a slow one is watched more closely: the thread's counts are taken
// across it (ThreadCounts.h, a few system calls), and it waited when the thread both slept
// (its voluntary context switches grew) and read from storage; it did not when the thread did
// not sleep (it was only preempted, or busy with a large folder). A slow read is not known
// either way when the thread slept without reading from storage: for a lock another thread
// held (malloc's, the kernel's) on a warm cache, or for a block another worker was reading
// from a cold disk; nor when the thread page-faulted: a fault sleeps for the program's own
// memory (a new thread's first pages, code read back from disk after a long idle spell), not
// for the folder, and more workers would only fault the same way. A slow read not known
// leaves the worker as it stood.
//
// Threads: none. The pool calls ReadSlots under its lock, each worker its own ReadWatch; each
// worker keeps its own mark, which the slots count while it is set.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <chrono>
#include <cstddef>
#include <optional>

class ReadSlots {
  public:
    ReadSlots(std::size_t base, std::size_t most);
    // Reads that may run at once: the base, one more for each worker marked waiting, at most
    // Most().
    std::size_t Now() const;
    std::size_t Most() const { return most_; }
    // Whether the count never moves (the most is the base), so reads need no watching.
    bool Fixed() const { return most_ == base_; }
    // A worker's read ended: whether it waited in the kernel (nothing: not known, `mark` stays).
    // `mark` is that worker's own; it stays while the worker sleeps, so that a worker woken for
    // a disk's next folders reads at once.
    void Ended(bool& mark, std::optional<bool> waited);

  private:
    std::size_t base_;
    std::size_t most_;
    std::size_t waiting_ = 0;  // workers marked
};

class ReadWatch {
  public:
    explicit ReadWatch(std::chrono::nanoseconds slow) : slow_(slow) {}
    // Whether to count the thread's voluntary context switches across the next read.
    bool Counts() const { return counts_; }
    // What the thread's counts did across a counted read.
    struct Counted {
        bool Switched = false;     // its voluntary context switches grew
        bool Faulted = false;      // its page faults grew
        bool ReadStorage = false;  // it made the kernel read from storage
    };
    // The read took `wall`, with `counted` when it was counted. Gives whether it waited in the
    // kernel, or nothing when that is not known.
    std::optional<bool> Ended(std::chrono::nanoseconds wall, Counted counted);

  private:
    std::chrono::nanoseconds slow_;
    bool counts_ = true;  // a worker's first read is counted: a cold disk shows at once
};
