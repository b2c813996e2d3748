#include "TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("cannot make " + what);
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = "/tmp/brackenfell-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    Check(::mkdtemp(buffer.data()) != nullptr, pattern);
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::AddFolder(const std::string& relative) const {
    Check(::mkdir(Make(relative).c_str(), 0755) == 0, relative);
}

void TempFolder::AddFile(const std::string& relative, std::int64_t size) const {
    const int fd = ::open(Make(relative).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    Check(fd >= 0, relative);
    const bool sized = ::ftruncate(fd, size) == 0;
    ::close(fd);
    Check(sized, relative);
}

void TempFolder::AddLink(const std::string& relative, const std::string& target) const {
    Check(::symlink(target.c_str(), Make(relative).c_str()) == 0, relative);
}

void TempFolder::AddWrittenFile(const std::string& relative, std::size_t size) const {
    const int fd = ::open(Make(relative).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    Check(fd >= 0, relative);
    const std::vector<char> bytes(size, 'x');
    const bool written = ::write(fd, bytes.data(), size) == static_cast<ssize_t>(size);
    ::close(fd);
    Check(written, relative);
}

void TempFolder::AddHardLink(const std::string& relative, const std::string& existing) const {
    Check(::link(Make(existing).c_str(), Make(relative).c_str()) == 0, relative);
}
