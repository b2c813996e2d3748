#include "ThreadCounts.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "platform/host/base/UniqueFd.h"

namespace {

std::optional<std::uint64_t> ThreadStorageBytes() {
    // Opened each time: the path names the thread that opens it, and this is asked only around
    // a read that was slow already.
    const UniqueFd io(::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC));
    if (!io.Valid()) return std::nullopt;
    std::array<char, 512> text{};
    const ssize_t got = ::read(io.Get(), text.data(), text.size());
    if (got <= 0) return std::nullopt;
    return StorageReadBytes(std::string_view(text.data(), static_cast<std::size_t>(got)));
}

}  // namespace

ThreadCounts CountThread() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    ThreadCounts counts;
    counts.Switches = static_cast<std::uint64_t>(usage.ru_nvcsw);
    counts.Faults =
        static_cast<std::uint64_t>(usage.ru_minflt) + static_cast<std::uint64_t>(usage.ru_majflt);
    if (const std::optional<std::uint64_t> bytes = ThreadStorageBytes()) {
        counts.StorageBytes = *bytes;
        counts.StorageCounted = true;
    }
    return counts;
}

std::optional<std::uint64_t> StorageReadBytes(std::string_view ioText) {
    constexpr std::string_view kField = "read_bytes:";
    std::size_t at = 0;
    while (at < ioText.size()) {
        const std::size_t end = std::min(ioText.find('\n', at), ioText.size());
        std::string_view line = ioText.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(kField)) continue;
        line.remove_prefix(kField.size());
        while (line.starts_with(' ')) line.remove_prefix(1);
        std::uint64_t bytes = 0;
        const auto [past, error] = std::from_chars(line.data(), line.data() + line.size(), bytes);
        if (error != std::errc() || past != line.data() + line.size()) return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}
