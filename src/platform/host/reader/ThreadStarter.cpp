#include "ThreadStarter.h"

#include <system_error>
#include <thread>
#include <utility>

bool StartThread(const ThreadStarter& start, std::function<void()> work) {
    if (start) return start(std::move(work));
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
