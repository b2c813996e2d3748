// A mutex one thread takes ahead of the others: the walking thread, which sets the pace of a
// walk, waits for the folder cache's lock only while one holder ends, never behind a queue of
// workers, and so never sleeps in the kernel to be woken late.
//
// While the favoured thread waits (LockFavoured), the others do not begin to take the lock (for
// a bounded moment, so that a favoured thread held up elsewhere stops no one for long); it tries
// for longer than they do before it sleeps. Any number of threads may call either kind of lock:
// the exclusion holds alike, only the favour is shared.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <atomic>
#include <mutex>

#include "LockBriefly.h"

class FavouredMutex {
  public:
    // For the other threads, as a Lockable.
    void lock() {
        for (int waited = 0; waited < kMostDeferrals && favoured_.load(std::memory_order_relaxed);
             ++waited) {
            SpinPause();
        }
        LockBriefly(mutex_);
    }
    bool try_lock() { return favoured_.load(std::memory_order_relaxed) == 0 && mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

    // For the favoured thread.
    void LockFavoured() {
        favoured_.fetch_add(1, std::memory_order_relaxed);
        LockBriefly(mutex_, kFavouredTries);
        favoured_.fetch_sub(1, std::memory_order_relaxed);
    }

  private:
    // Some microseconds: a few holders' turns.
    static constexpr int kFavouredTries = 2048;
    static constexpr int kMostDeferrals = 4096;

    std::mutex mutex_;
    std::atomic<int> favoured_ = 0;
};

// Holds a FavouredMutex taken favoured, for a scope.
class FavouredLock {
  public:
    explicit FavouredLock(FavouredMutex& mutex) : mutex_(mutex) { mutex_.LockFavoured(); }
    ~FavouredLock() { mutex_.unlock(); }
    FavouredLock(const FavouredLock&) = delete;
    FavouredLock& operator=(const FavouredLock&) = delete;

  private:
    FavouredMutex& mutex_;
};
