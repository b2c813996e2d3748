// The host's writer on real temporary folders: files replaced whole or not at all, links at
// the name as each kind of target asks, read-only and unwritable files refused also for root,
// the mode and owner kept; failures the host cannot make for root come from injected calls.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "platform/host/writer/HostFileWriter.h"
#include "support/FailingCalls.h"
#include "support/TempFolder.h"

namespace {

using namespace std::string_literals;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

mode_t Umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// $TMPDIR set to a folder for the life of the object, and put back after.
class TemporaryFolderSetting {
  public:
    explicit TemporaryFolderSetting(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting() {
        if (saved_) {
            ::setenv("TMPDIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

  private:
    std::optional<std::string> saved_;
};

class HostFileWriterTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& relative) const { return temp_.Make(relative); }
    // The error text of writing `bytes` to `path`, or "" when it was written.
    std::string Refusal(const std::string& path, FileTarget target,
                        const std::string& bytes = "new") {
        try {
            writer_.WriteWhole(path, target, bytes);
            return "";
        } catch (const WriteError& e) {
            return e.what();
        }
    }

    TempFolder temp_;
    FailingCalls calls_;
    HostFileWriter writer_{calls_};
};

TEST_F(HostFileWriterTest, WritesAndReplacesByteForByte) {
    const std::string path = Path("results.txt");
    const std::string bytes = "line\r\n \n\r \r\n\0\xFF\xEF\x83\xBF end\r\n"s;
    writer_.WriteWhole(path, FileTarget::OwnName, bytes);
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0666 & ~Umask());

    for (const FileTarget target : {FileTarget::OwnName, FileTarget::Chosen}) {
        writer_.WriteWhole(path, target, "short\r\n");
        EXPECT_EQ(ReadAll(path), "short\r\n");
        writer_.WriteWhole(path, target, "");
        EXPECT_EQ(ReadAll(path), "");
    }
    const std::string_view pieces[] = {"one\r\n", "", "two\r\nthree\r\n"};
    writer_.WriteWhole(path, FileTarget::Chosen, pieces);
    EXPECT_EQ(ReadAll(path), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(Names(temp_.Path()), std::set<std::string>{"results.txt"});
}

TEST_F(HostFileWriterTest, ReplacedFileKeepsItsModeOwnerAndGroup) {
    const std::string path = Path("kept.txt");
    for (const mode_t mode : {0600, 0640, 0664, 0755, 02644}) {
        WriteAll(path, "old", mode);
        writer_.WriteWhole(path, FileTarget::Chosen, "new");
        EXPECT_EQ(ReadAll(path), "new");
        EXPECT_EQ(Stat(path).st_mode & 07777, mode) << std::oct << mode;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    WriteAll(path, "old", 0640);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    writer_.WriteWhole(path, FileTarget::OwnName, "new");
    EXPECT_EQ(Stat(path).st_uid, 65534u);
    EXPECT_EQ(Stat(path).st_gid, 65534u);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
}

// The log's own name: a link there is replaced as a name, whatever it leads to.
TEST_F(HostFileWriterTest, OwnNameReplacesALinkAndNotItsTarget) {
    temp_.AddFolder("program");
    temp_.AddFolder("other");
    const std::string important = Path("other/important.txt");
    WriteAll(important, "important", 0600);
    temp_.AddLink("program/results.txt", important);
    temp_.AddLink("program/dangling.txt", Path("other/none.txt"));

    for (const char* name : {"program/results.txt", "program/dangling.txt"}) {
        writer_.WriteWhole(Path(name), FileTarget::OwnName, "log\r\n");
        EXPECT_TRUE(S_ISREG(Stat(Path(name)).st_mode)) << name;
        EXPECT_EQ(ReadAll(Path(name)), "log\r\n");
    }
    EXPECT_EQ(ReadAll(important), "important");
    EXPECT_EQ(Names(Path("other")), std::set<std::string>{"important.txt"});
    EXPECT_EQ(Names(Path("program")), (std::set<std::string>{"dangling.txt", "results.txt"}));
}

// A name the user chose: a link is followed to its final target, which is replaced in its own
// folder, and the links stay links.
TEST_F(HostFileWriterTest, ChosenFollowsLinksToTheFinalTarget) {
    temp_.AddFolder("a");
    temp_.AddFolder("b");
    WriteAll(Path("b/target.txt"), "old", 0640);
    temp_.AddLink("b/second.txt", "target.txt");      // relative to b
    temp_.AddLink("a/first.txt", "../b/second.txt");  // relative to a
    writer_.WriteWhole(Path("a/first.txt"), FileTarget::Chosen, "new");
    EXPECT_EQ(ReadAll(Path("b/target.txt")), "new");
    EXPECT_EQ(Stat(Path("b/target.txt")).st_mode & 07777, 0640u);
    EXPECT_TRUE(S_ISLNK(Stat(Path("a/first.txt")).st_mode));
    EXPECT_TRUE(S_ISLNK(Stat(Path("b/second.txt")).st_mode));
    EXPECT_EQ(Names(Path("a")), std::set<std::string>{"first.txt"});
    EXPECT_EQ(Names(Path("b")), (std::set<std::string>{"second.txt", "target.txt"}));
}

// A link is followed only when this user owns it, when its folder is not sticky and writable
// by all, or when the link's owner owns that folder: at the name, in the folder's path and in
// a link's own text. Another user is made by giving the link (or the folder) away.
TEST_F(HostFileWriterTest, LinksOfAnotherUserInASharedFolderAreNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    constexpr uid_t kOther = 65534;
    const struct {
        const char* Name;
        mode_t FolderMode;
        uid_t FolderOwner;
        uid_t LinkOwner;
        bool Followed;
    } cases[] = {
        {"another's link, sticky folder writable by all", 01777, 0, kOther, false},
        {"own link, sticky folder writable by all", 01777, 0, 0, true},
        {"another's link, folder writable by all but not sticky", 0777, 0, kOther, true},
        {"another's link, sticky folder not writable by all", 01775, 0, kOther, true},
        {"another's link in a sticky folder of his own", 01777, kOther, kOther, true},
    };
    temp_.AddFolder("private");
    temp_.AddFolder("private/logs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Path("shared"));
        temp_.AddFolder("shared");
        ASSERT_EQ(::chmod(Path("shared").c_str(), c.FolderMode), 0);
        ASSERT_EQ(::chown(Path("shared").c_str(), c.FolderOwner, 0), 0);
        WriteAll(Path("private/victim.txt"), "victim", 0600);
        temp_.AddLink("shared/report.txt", Path("private/victim.txt"));
        temp_.AddLink("shared/folder", Path("private"));
        for (const char* link : {"shared/report.txt", "shared/folder"}) {
            ASSERT_EQ(::lchown(Path(link).c_str(), c.LinkOwner, c.LinkOwner), 0);
        }
        // Our own link whose text goes through the other one.
        temp_.AddLink("mine.txt", "shared/folder/victim.txt");
        const std::string refused = "The link is owned by another user in a shared folder";
        for (const char* path : {"shared/report.txt", "shared/folder/victim.txt", "mine.txt"}) {
            for (const FileTarget target : {FileTarget::Chosen, FileTarget::ChosenOrStream}) {
                SCOPED_TRACE(path);
                const std::string got = Refusal(Path(path), target, "report");
                EXPECT_EQ(got,
                          c.Followed ? "" : "Cannot write the file " + Path(path) + ": " + refused);
                EXPECT_EQ(ReadAll(Path("private/victim.txt")), c.Followed ? "report" : "victim");
                WriteAll(Path("private/victim.txt"), "victim", 0600);
            }
        }
        // The program's own file (the window's log) by a link in its folder's path.
        const std::string log = Path("shared/folder/logs/results.txt");
        EXPECT_EQ(Refusal(log, FileTarget::OwnName, "log"),
                  c.Followed ? "" : "Cannot write the file " + log + ": " + refused);
        EXPECT_EQ(Names(Path("private/logs")),
                  c.Followed ? std::set<std::string>{"results.txt"} : std::set<std::string>{});
        std::filesystem::remove(Path("private/logs/results.txt"));
        // The window's spilled lines, in a temporary folder reached by the same link.
        {
            const std::string tmp = Path("shared/folder/logs");
            const TemporaryFolderSetting tmpdir(tmp);
            std::string got;
            try {
                writer_.Scratch()->Append("spilled");
            } catch (const WriteError& error) {
                got = error.what();
            }
            EXPECT_EQ(got, c.Followed ? "" : "Cannot write the file " + tmp + ": " + refused);
        }
        EXPECT_EQ(Names(Path("private")), (std::set<std::string>{"logs", "victim.txt"}));
        EXPECT_EQ(Names(Path("shared")), (std::set<std::string>{"folder", "report.txt"}));
        std::filesystem::remove(Path("mine.txt"));
    }
}

TEST_F(HostFileWriterTest, RefusedTargetsStayAsTheyWere) {
    temp_.AddFolder("folder");
    WriteAll(Path("readonly.txt"), "old", 0444);
    WriteAll(Path("ownerreadonly.txt"), "old", 0466);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    temp_.AddLink("dangling.txt", Path("none/none.txt"));
    temp_.AddLink("tofifo", "fifo");
    temp_.AddLink("loop", "loop");
    // Folders the program's own file (the log) may not go into.
    temp_.AddFolder("theirs");
    ASSERT_EQ(::chown(Path("theirs").c_str(), 65534, 65534), 0);
    temp_.AddFolder("open");
    ASSERT_EQ(::chmod(Path("open").c_str(), 0777), 0);
    temp_.AddLink("linked", Path("folder"));
    const struct {
        const char* Name;
        FileTarget Target;
        const char* Reason;
    } cases[] = {
        {"readonly.txt", FileTarget::OwnName, "Access is denied"},
        {"readonly.txt", FileTarget::Chosen, "Access is denied"},
        {"ownerreadonly.txt", FileTarget::Chosen, "Access is denied"},
        {"folder", FileTarget::Chosen, "It is a folder"},
        {"folder/", FileTarget::OwnName, "It is a folder"},
        {"fifo", FileTarget::OwnName, "It is not a regular file"},
        {"tofifo", FileTarget::Chosen, "It is not a regular file"},
        {"dangling.txt", FileTarget::Chosen, "The link leads to no file"},
        {"dangling.txt", FileTarget::ChosenOrStream, "The link leads to no file"},
        {"loop", FileTarget::Chosen, "Too many levels of symbolic links"},
        {"none/x.txt", FileTarget::OwnName, "No such file or directory"},
        {"readonly.txt/x.txt", FileTarget::Chosen, "Not a directory"},
        {"theirs/results.txt", FileTarget::OwnName, "The folder belongs to another user"},
        {"open/results.txt", FileTarget::OwnName, "Other users may write in the folder"},
        {"linked/results.txt", FileTarget::OwnName, "The folder is a link"},
    };
    const std::set<std::string> before = Names(temp_.Path());
    for (const auto& c : cases) {
        EXPECT_EQ(Refusal(Path(c.Name), c.Target),
                  "Cannot write the file " + Path(c.Name) + ": " + c.Reason);
    }
    EXPECT_EQ(ReadAll(Path("readonly.txt")), "old");
    EXPECT_EQ(Stat(Path("readonly.txt")).st_mode & 07777, 0444u);
    EXPECT_EQ(Names(temp_.Path()), before);
    for (const char* folder : {"folder", "theirs", "open"}) {
        EXPECT_TRUE(std::filesystem::is_empty(Path(folder))) << folder;
    }
}

// As root every file is writable; another user's refusal comes from the injected check.
TEST_F(HostFileWriterTest, FileTheUserMayNotWriteIsRefused) {
    WriteAll(Path("theirs.txt"), "old");
    calls_.OnAccess = [] { return EACCES; };
    EXPECT_EQ(Refusal(Path("theirs.txt"), FileTarget::OwnName),
              "Cannot write the file " + Path("theirs.txt") + ": Access is denied");
    EXPECT_EQ(ReadAll(Path("theirs.txt")), "old");
    // A new file needs no such right of its own.
    EXPECT_EQ(Refusal(Path("new.txt"), FileTarget::OwnName), "");
}

// Every failure after the target was accepted leaves the old file byte for byte and no
// temporary file behind.
TEST_F(HostFileWriterTest, FailureLeavesTheOldFileAndNothingElse) {
    const std::string path = Path("results.txt");
    const std::string big(1 << 20, 'x');
    const struct {
        const char* Name;
        std::function<void()> Fail;
        const char* Reason;
    } cases[] = {
        {"folder takes no new file (read-only)", [&] { calls_.OnOpen = [](int) { return EROFS; }; },
         "Read-only file system"},
        {"folder not writable", [&] { calls_.OnOpen = [](int) { return EACCES; }; },
         "Access is denied"},
        {"no unnamed files, and the named one cannot be made",
         [&] {
             calls_.OnOpen = [](int flags) {
                 return (flags & O_TMPFILE) == O_TMPFILE ? EOPNOTSUPP : EACCES;
             };
         },
         "Access is denied"},
        {"disk full at once", [&] { calls_.FailWrite = [](std::size_t) { return true; }; },
         "No space left on device"},
        {"disk full part-way",
         [&] { calls_.FailWrite = [](std::size_t written) { return written > 4096; }; },
         "No space left on device"},
        {"disk full part-way, named temporary file",
         [&] {
             calls_.OnOpen = [](int flags) {
                 return (flags & O_TMPFILE) == O_TMPFILE ? EOPNOTSUPP : 0;
             };
             calls_.FailWrite = [](std::size_t written) { return written > 4096; };
         },
         "No space left on device"},
        {"rename refused", [&] { calls_.RenamesBeforeFailure = 0; }, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        calls_ = FailingCalls();
        WriteAll(path, "old log\r\n");
        c.Fail();
        EXPECT_EQ(Refusal(path, FileTarget::OwnName, big),
                  "Cannot write the file " + path + ": " + c.Reason);
        EXPECT_EQ(ReadAll(path), "old log\r\n");
        EXPECT_EQ(Names(temp_.Path()), std::set<std::string>{"results.txt"});
    }
}

// Where the file system makes no unnamed files, a named one beside the target is used.
TEST_F(HostFileWriterTest, NamedTemporaryFileWhereUnnamedOnesAreRefused) {
    for (const int error : {EOPNOTSUPP, EISDIR, EINVAL}) {
        calls_.OnOpen = [error](int flags) { return (flags & O_TMPFILE) == O_TMPFILE ? error : 0; };
        writer_.WriteWhole(Path("results.txt"), FileTarget::OwnName,
                           "log " + std::to_string(error));
        EXPECT_EQ(ReadAll(Path("results.txt")), "log " + std::to_string(error));
        EXPECT_EQ(Names(temp_.Path()), std::set<std::string>{"results.txt"});
    }
    // Begun and released without a commit: nothing left.
    writer_.Begin(Path("other.txt"), FileTarget::OwnName)->Append("dropped");
    EXPECT_EQ(Names(temp_.Path()), std::set<std::string>{"results.txt"});
}

// A run killed between naming its temporary file and renaming it leaves the file beside the
// target; a later write there removes such files of this user's ended processes, and no other.
TEST_F(HostFileWriterTest, AbandonedTemporaryFilesOfEndedRunsAreRemoved) {
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const auto named = [](pid_t pid, const std::string& rest) {
        return ".brackenfell-" + std::to_string(pid) + "-" + rest + ".tmp";
    };
    const std::string abandoned = named(ended, "abandoned000");
    const std::set<std::string> kept = {
        named(::getpid(), "thisprocess0"),   // this process's own, still running
        named(::getppid(), "runningstill"),  // a process that runs
        named(ended, "afolder00000"),        // not a regular file
        named(ended, "alink0000000"),
        ".brackenfell-abandoned0000.tmp",  // no process named
        ".brackenfell-" + std::to_string(ended) + ".tmp",
        "results.txt",
    };
    WriteAll(Path(abandoned), "half a copy");
    for (const std::string& name : kept) WriteAll(Path(name), "kept");
    std::filesystem::remove(Path(named(ended, "afolder00000")));
    temp_.AddFolder(named(ended, "afolder00000"));
    std::filesystem::remove(Path(named(ended, "alink0000000")));
    temp_.AddLink(named(ended, "alink0000000"), "results.txt");
    std::set<std::string> expected = kept;
    if (::geteuid() == 0) {
        const std::string others = named(ended, "anotheruser0");
        WriteAll(Path(others), "another user's");
        ASSERT_EQ(::chown(Path(others).c_str(), 65534, 65534), 0);
        expected.insert(others);
    }
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        calls_.OnOpen = [unnamed](int flags) {
            return !unnamed && (flags & O_TMPFILE) == O_TMPFILE ? EOPNOTSUPP : 0;
        };
        WriteAll(Path(abandoned), "half a copy");
        writer_.WriteWhole(Path("results.txt"), FileTarget::Chosen, "new");
        EXPECT_EQ(ReadAll(Path("results.txt")), "new");
        EXPECT_EQ(Names(temp_.Path()), expected);
    }
}

TEST_F(HostFileWriterTest, PendingFileReadsBackAndCommitsWhatStandsThenAtTheName) {
    const std::string path = Path("results.txt");
    WriteAll(path, "old");
    auto pending = writer_.Begin(path, FileTarget::OwnName);
    pending->Append("0123456789");
    char back[4];
    EXPECT_EQ(pending->ReadAt(3, back), 4u);
    EXPECT_EQ(std::string(back, 4), "3456");
    EXPECT_EQ(pending->ReadAt(8, back), 2u);
    EXPECT_EQ(ReadAll(path), "old");  // nothing shows before the commit

    ::chmod(path.c_str(), 0444);  // made read-only meanwhile
    EXPECT_THROW(pending->Commit(), WriteError);
    EXPECT_EQ(ReadAll(path), "old");
    pending.reset();
    EXPECT_EQ(Names(temp_.Path()), std::set<std::string>{"results.txt"});
}

// A folder whose name is not UTF-8 is opened by its bytes: the file lands there and not in
// the folder that looks the same once the byte is read as text.
TEST_F(HostFileWriterTest, FolderNamedWithAByteThatIsNotText) {
    temp_.AddFolder(
        "bin\xFF"
        "dir");
    temp_.AddFolder(
        "bin\xEF\xBF\xBD"
        "dir");
    writer_.WriteWhole(Path("bin\xFF"
                            "dir/results.txt"),
                       FileTarget::OwnName, "log");
    EXPECT_EQ(ReadAll(Path("bin\xFF"
                           "dir/results.txt")),
              "log");
    EXPECT_TRUE(
        std::filesystem::is_empty(Path("bin\xEF\xBF\xBD"
                                       "dir")));
}

TEST_F(HostFileWriterTest, StreamsAreWrittenDirectlyOnlyWhenAsked) {
    temp_.AddLink("null", "/dev/null");
    for (const char* path : {"/dev/null", "null"}) {
        const std::string target = path[0] == '/' ? path : Path(path);
        EXPECT_EQ(Refusal(target, FileTarget::ChosenOrStream), "") << path;
        EXPECT_EQ(Refusal(target, FileTarget::Chosen),
                  "Cannot write the file " + target + ": It is not a regular file");
    }
    EXPECT_TRUE(S_ISCHR(Stat("/dev/null").st_mode));
    // A regular file is still replaced whole.
    WriteAll(Path("report.txt"), "old", 0640);
    writer_.WriteWhole(Path("report.txt"), FileTarget::ChosenOrStream, "new");
    EXPECT_EQ(ReadAll(Path("report.txt")), "new");
    EXPECT_EQ(Stat(Path("report.txt")).st_mode & 07777, 0640u);
}

// A stream's owner may put a link or another name of some file at the stream's name between
// its inspection and its opening (in a shared folder too): that file is not written.
TEST_F(HostFileWriterTest, StreamReplacedBeforeItOpensIsNotWrittenThrough) {
    const std::string victim = Path("victim.txt");
    const std::string stream = Path("stream");
    const struct {
        const char* Name;
        std::function<void()> PutInPlace;
    } cases[] = {
        {"a link", [&] { temp_.AddLink("stream", victim); }},
        {"a hard link", [&] { std::filesystem::create_hard_link(victim, stream); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteAll(victim, "victim", 0600);
        std::filesystem::remove(stream);
        ASSERT_EQ(::mkfifo(stream.c_str(), 0644), 0);
        calls_.OnOpen = [&](int flags) {
            if ((flags & O_ACCMODE) == O_WRONLY) {
                std::filesystem::remove(stream);
                c.PutInPlace();
            }
            return 0;
        };
        EXPECT_EQ(
            Refusal(stream, FileTarget::ChosenOrStream),
            "Cannot write the file " + stream + ": The file was replaced while it was opened");
        EXPECT_EQ(ReadAll(victim), "victim");
    }
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name a descriptor the caller opened (a pipe, a
// socket, a file the shell opened with > or >>): the bytes go through it, after what it holds,
// and the file it names is not replaced.
TEST_F(HostFileWriterTest, DescriptorsOfTheProcessAreWrittenThrough) {
    const std::string file = Path("shell.txt");
    struct Kind {
        const char* Name;
        std::function<std::pair<int, int>()> Open;  // the descriptor to name, and one to read
        const char* Before;                         // for a file: what it holds before the write
    };
    const Kind kinds[] = {
        {"pipe",
         [] {
             int ends[2];
             EXPECT_EQ(::pipe2(ends, O_NONBLOCK), 0);  // a failed write must not hang the read
             return std::pair(ends[1], ends[0]);
         },
         nullptr},
        {"socket",
         [] {
             int ends[2];
             EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
             return std::pair(ends[0], ends[1]);
         },
         nullptr},
        {"file opened with >>",
         [&] {
             WriteAll(file, "old ");
             return std::pair(::open(file.c_str(), O_WRONLY | O_APPEND), -1);
         },
         "old "},
        {"file opened with > and written",
         [&] {
             const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
             EXPECT_EQ(::write(fd, "early ", 6), 6);
             return std::pair(fd, -1);
         },
         "early "},
    };
    WriteAll(file, "");
    for (const Kind& kind : kinds) {
        for (const std::string form : {"/proc/self/fd/", "/dev/fd/", "link"}) {
            SCOPED_TRACE(std::string(kind.Name) + " " + form);
            const auto [fd, readEnd] = kind.Open();
            const std::string path = form == "link" ? Path("stdout") : form + std::to_string(fd);
            if (form == "link") temp_.AddLink("stdout", "/proc/self/fd/" + std::to_string(fd));
            const ino_t inode = Stat(file).st_ino;
            EXPECT_EQ(Refusal(path, FileTarget::ChosenOrStream), "");
            if (kind.Before == nullptr) {
                char got[8] = {};
                EXPECT_EQ(::read(readEnd, got, sizeof got), 3);
                EXPECT_EQ(std::string(got), "new");
                ::close(readEnd);
            } else {
                EXPECT_EQ(Stat(file).st_ino, inode);
                EXPECT_EQ(ReadAll(file), kind.Before + "new"s);
            }
            ::close(fd);
            if (form == "link") std::filesystem::remove(Path("stdout"));
            EXPECT_EQ(Names(temp_.Path()), std::set<std::string>{"shell.txt"});
        }
    }
}

TEST_F(HostFileWriterTest, ScratchFileLeavesNothingInTheTemporaryFolder) {
    TempFolder tmp;
    const TemporaryFolderSetting tmpdir(tmp.Path());
    for (const bool unnamed : {true, false}) {
        calls_.OnOpen = [unnamed](int flags) {
            return !unnamed && (flags & O_TMPFILE) == O_TMPFILE ? EOPNOTSUPP : 0;
        };
        auto scratch = writer_.Scratch();
        scratch->Append("spilled lines\r\n");
        EXPECT_TRUE(Names(tmp.Path()).empty());
        char back[7];
        EXPECT_EQ(scratch->ReadAt(8, back), 7u);
        EXPECT_EQ(std::string(back, 7), "lines\r\n");
    }
}

}  // namespace
