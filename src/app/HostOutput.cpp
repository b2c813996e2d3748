#include "HostOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw std::runtime_error("cannot write '" + path + "': " + std::strerror(error));
}

// Writes all of `text` to `fd`; false with errno set when the descriptor refuses.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string TemporaryName(const std::string& name) {
    static std::mt19937_64 random{std::random_device{}()};
    constexpr char kHex[] = "0123456789abcdef";
    std::string suffix;
    for (std::uint64_t bits = random(); suffix.size() < 12; bits >>= 4) suffix += kHex[bits & 15];
    return "." + name + ".brackenfell-" + suffix;
}

}  // namespace

HostOutput::HostOutput() : startFolder_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

void HostOutput::WriteFile(const std::string& path, std::string_view text) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") Fail(path, EISDIR);
    UniqueFd folder;
    if (slash == std::string::npos) {
        folder.Reset(::fcntl(startFolder_.Get(), F_DUPFD_CLOEXEC, 0));
    } else {
        const std::string folderPath = slash == 0 ? "/" : path.substr(0, slash);
        folder.Reset(
            ::openat(startFolder_.Get(), folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!folder.Valid()) Fail(path, errno);

    struct stat st {};
    if (::fstatat(folder.Get(), name.c_str(), &st, 0) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) Fail(path, EISDIR);
        // A device, FIFO or socket takes the text as it comes.
        const UniqueFd target(
            ::openat(folder.Get(), name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (!target.Valid() || !WriteAll(target.Get(), text)) Fail(path, errno);
        return;
    }

    std::string temporary;
    UniqueFd file;
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temporary = TemporaryName(name);
        file.Reset(::openat(folder.Get(), temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.Valid() && errno != EEXIST) break;
    }
    if (!file.Valid()) Fail(path, errno);
    if (!WriteAll(file.Get(), text) || ::fsync(file.Get()) != 0 ||
        ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        Fail(path, error);
    }
}

void HostOutput::WriteStandardOutput(std::string_view text) {
    if (!WriteAll(STDOUT_FILENO, text)) {
        throw std::runtime_error(std::string("cannot write standard output: ") +
                                 std::strerror(errno));
    }
}
