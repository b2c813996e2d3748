#include "ThreadsSetting.h"

#include <string_view>

ThreadsSetting ReadThreadsSetting(const char* value) {
    if (value == nullptr || *value == '\0') return {};
    // No sign, no space, no base prefix: strtoul would take "-1" as the largest number.
    std::size_t threads = 0;
    for (const char c : std::string_view(value)) {
        if (c < '0' || c > '9') return {std::nullopt, false};
        threads = threads * 10 + static_cast<std::size_t>(c - '0');
        if (threads > kMostSetThreads) return {std::nullopt, false};
    }
    return {threads, true};
}
