#include "StandardDescriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool IsStandard(int fd) {
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO;
}

}  // namespace

void FillClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, as the lower ones are open by now. Without
        // /dev/null (a bare container) the root folder stands in the same way.
        int standIn = ::open("/dev/null", O_PATH);
        if (standIn < 0) standIn = ::open("/", O_PATH);
        if (standIn >= 0 && standIn != fd) {
            ::dup2(standIn, fd);
            ::close(standIn);
        }
    }
}

bool IsClosedStandardDescriptor(int fd) {
    // Nothing but the stand-in is opened by path only on these numbers: a shell cannot pass one.
    const int flags = IsStandard(fd) ? ::fcntl(fd, F_GETFL) : -1;
    return flags != -1 && (flags & O_PATH) == O_PATH;
}

std::string ClosedDescriptorText(int fd) {
    static const char* const kNames[] = {"standard input", "standard output", "standard error"};
    return std::string(kNames[fd]) + " is closed";
}
