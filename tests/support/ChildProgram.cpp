#include "ChildProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HostTree.h"
#include "TempFolder.h"

namespace {

// In the child: `fd` becomes a new file `path`.
bool RedirectTo(int fd, const std::string& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return file >= 0 && ::dup2(file, fd) == fd;
}

}  // namespace

ChildEnded RunChild(const std::vector<std::string>& argv, const ChildStart& start) {
    const TempFolder streams;
    const std::string out = streams.Make("out");
    const std::string err = streams.Make("err");
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!RedirectTo(STDOUT_FILENO, out) || !RedirectTo(STDERR_FILENO, err)) ::_exit(99);
        if (start.Folder >= 0 && ::fchdir(start.Folder) != 0) ::_exit(99);
        for (const int fd : start.Closed) ::close(fd);
        ::execv(args[0], args.data());
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(out), FileBytes(err)};
}
