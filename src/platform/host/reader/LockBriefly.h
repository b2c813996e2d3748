// Taking a lock that several threads hold for a few hundred nanoseconds at a time (the read-
// ahead's and the folder cache's): trying again for a moment costs far less than sleeping in
// the kernel and being woken, which also makes the holder pay for the wake-up on unlocking.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

// One pause of a thread that waits for another by looking at memory.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Tries `tries` times before it sleeps.
template <class Lockable>
void LockBriefly(Lockable& lockable, int tries = 64) {
    for (int tried = 0; tried < tries; ++tried) {
        if (lockable.try_lock()) return;
        SpinPause();
    }
    lockable.lock();
}
