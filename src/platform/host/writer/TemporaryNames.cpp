#include "TemporaryNames.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <optional>
#include <random>
#include <string_view>

namespace {

constexpr std::string_view kPrefix = ".brackenfell-";
constexpr std::string_view kSuffix = ".tmp";

// The process a temporary name of ours was made by.
std::optional<pid_t> MakerOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-') {
        return std::nullopt;
    }
    return pid;
}

// True only when no process has the id: one that runs, even another user's, keeps its files.
bool Ended(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string TemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = std::string(kPrefix) + std::to_string(::getpid()) + '-';
    for (int i = 0; i < 12; ++i) name += kDigits[random() % 36];
    return name += kSuffix;
}

void RemoveAbandonedTemporaries(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<pid_t> maker = MakerOf(entry->d_name);
        if (!maker || *maker == ::getpid() || !Ended(*maker)) continue;
        struct stat st {};
        if (::fstatat(listing, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlinkat(listing, entry->d_name, 0);
        }
    }
    ::closedir(entries);
}
