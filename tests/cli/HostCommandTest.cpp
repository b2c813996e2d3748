// The program's binary running the report commands on this host, as a script or a terminal
// runs it: the progress line only on a terminal, the share of a drive root's inodes on a tmpfs
// of its own, Ctrl+C, outputs that are devices or relative paths, and the ways it fails.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/HostTree.h"
#include "support/TempFolder.h"

namespace {

// The program as a shell without a display runs it: Qt's test platform is not passed on.
std::string Binary() {
    return std::string("env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ") +
           BRACKENFELL_BINARY;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Ended {
    int Status = -1;  // the exit status; -1 when ended by a signal
    std::string Output;
};

int ExitStatus(int waited) {
    return WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
}

// Runs `command` with sh in `folder`, standard output and error on a pseudo-terminal of 100
// columns. `whenShown` runs with the child's process id once `shown` has appeared.
Ended OnTerminal(const std::string& command, const std::string& folder,
                 const std::string& shown = "", const std::function<void(pid_t)>& whenShown = {}) {
    int master = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 100;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Ended ended;
    bool told = false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // EIO once the child has gone
        ended.Output.append(buffer, static_cast<std::size_t>(got));
        if (!told && whenShown && ended.Output.find(shown) != std::string::npos) {
            told = true;
            whenShown(child);
        }
    }
    ::close(master);
    int waited = 0;
    ::waitpid(child, &waited, 0);
    ended.Status = ExitStatus(waited);
    return ended;
}

// Runs `command` with sh in `folder`, standard error to a pipe: what it writes there.
Ended WithoutTerminal(const std::string& command, const std::string& folder) {
    Ended ended;
    FILE* pipe =
        ::popen(("cd " + Quoted(folder) + " && " + command + " 2>&1 >/dev/null").c_str(), "r");
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) ended.Output.append(buffer, got);
    ended.Status = ExitStatus(::pclose(pipe));
    return ended;
}

std::vector<int> Percentages(const std::string& output) {
    std::vector<int> shown;
    const std::regex percent(R"(\r\[ *(\d+)%\])");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), percent);
         it != std::sregex_iterator(); ++it) {
        shown.push_back(std::stoi((*it)[1]));
    }
    return shown;
}

class HostCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        temp_ = new TempFolder;
        const std::string made =
            Output("python3 " + Quoted(MakeTreeTool()) + " " + Quoted(temp_->Make("tree")) +
                   " --weird --folders 200 --files 2000");
        ASSERT_TRUE(made.starts_with("folders=")) << made;
    }
    static void TearDownTestSuite() { delete temp_; }

    static std::string Tree() { return temp_->Make("tree"); }
    static TempFolder* temp_;
};

TempFolder* HostCommandTest::temp_ = nullptr;

TEST_F(HostCommandTest, ProgressOnlyOnATerminal) {
    const std::string command = Binary() + " summary tree -o out.txt";
    const Ended piped = WithoutTerminal(command, temp_->Path());
    EXPECT_EQ(piped.Status, 0);
    EXPECT_EQ(piped.Output, "");

    const Ended shown = OnTerminal(command, temp_->Path());
    EXPECT_EQ(shown.Status, 0);
    EXPECT_NE(shown.Output.find('\r'), std::string::npos);
    EXPECT_NE(shown.Output.find(" folders, "), std::string::npos) << shown.Output;
    // Not a drive root: counts only.
    EXPECT_EQ(Percentages(shown.Output), std::vector<int>{});

    const Ended quiet = OnTerminal(command + " --no-progress", temp_->Path());
    EXPECT_EQ(quiet.Status, 0);
    EXPECT_EQ(quiet.Output, "");
}

// A tmpfs of its own, in a mount namespace of its own, is a drive whose root the command
// scans: the share of its used inodes rises, never goes back and ends at 100.
TEST_F(HostCommandTest, ShareOfADriveRootsInodesEndsAtHundred) {
    const std::string mount = temp_->Make("mnt");
    std::filesystem::create_directory(mount);
    const std::string script = "mount -t tmpfs -o size=64m tmpfs " + Quoted(mount) +
                               " || exit 99; python3 " + Quoted(MakeTreeTool()) + " " +
                               Quoted(mount + "/t") +
                               " --folders 400 --files 4000 >/dev/null && exec " + Binary() +
                               " full " + Quoted(mount) + " -o share.txt";
    const Ended ended =
        OnTerminal("unshare --mount --propagation private sh -c " + Quoted(script), temp_->Path());
    // unshare or mount refused: no namespace or no right to mount here.
    if (ended.Status == 99 || (ended.Status == 1 && ended.Output.starts_with("unshare"))) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << ended.Output;
    }
    ASSERT_EQ(ended.Status, 0) << ended.Output;
    const std::vector<int> shown = Percentages(ended.Output);
    ASSERT_GE(shown.size(), 1u) << ended.Output;
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 100);
    EXPECT_LT(std::count(shown.begin(), shown.end(), 100), 2);
    EXPECT_NE(ReadFile(temp_->Make("share.txt")).find("\r\n\\,400,"), std::string::npos);
}

// Ctrl+C once the first progress line is shown: the scan of a tree this big is far from over.
TEST_F(HostCommandTest, InterruptLeavesNoOutputFile) {
    const std::string big = temp_->Make("big");
    const std::string made = Output("python3 " + Quoted(MakeTreeTool()) + " " + Quoted(big) +
                                    " --folders 3000 --files 30000");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    const std::string folder = temp_->Make("interrupted");
    std::filesystem::create_directory(folder);
    const Ended ended =
        OnTerminal("exec " + Binary() + " full " + Quoted(big) + " -o out.txt --log log.txt",
                   folder, " folders, ", [](pid_t child) { ::kill(child, SIGINT); });
    EXPECT_EQ(ended.Status, 130) << ended.Output;
    // Nothing written, no temporary file left.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(HostCommandTest, OutputsAndFailures) {
    const struct {
        std::string Args;
        int Status;
        std::string Errors;  // the start of what standard error holds
    } cases[] = {
        {"summary tree -o /dev/null", 0, ""},
        {"full tree --log /dev/null -o ./rel.txt", 0, ""},
        {"summary /proc", 1, "brackenfell: cannot scan folder '/proc': it lies on no drive"},
        {"summary missing", 1, "brackenfell: cannot read folder 'missing': No such file"},
        {"full tree -o missing/out.txt", 1, "brackenfell: cannot write 'missing/out.txt': "},
        {"full tree --log tree", 1, "brackenfell: cannot write 'tree': "},
        {"full tree --log /dev/null -o /dev/null", 0, ""},
        // A control character in a path cannot break the message's line.
        {"summary \"$(printf 'a\\nb')\"", 1,
         "brackenfell: cannot read folder 'a'$'\\n''b': No such file or directory\n"},
        {"summary --frob", 2,
         "brackenfell: summary: unknown option '--frob'\n"
         "Try 'brackenfell --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const Ended ended = WithoutTerminal(Binary() + " " + c.Args, temp_->Path());
        EXPECT_EQ(ended.Status, c.Status);
        EXPECT_TRUE(ended.Output.starts_with(c.Errors)) << ended.Output;
        if (c.Status != 0) {
            EXPECT_EQ(std::count(ended.Output.begin(), ended.Output.end(), '\n'),
                      c.Status == 2 ? 2 : 1);
        }
    }
    // A thread count that is not a plain number is said once; the default is taken.
    const Ended threads = WithoutTerminal(
        "BRACKENFELL_THREADS=-1 " + Binary() + " summary tree -o /dev/null", temp_->Path());
    EXPECT_EQ(threads.Status, 0);
    EXPECT_EQ(threads.Output,
              "brackenfell: BRACKENFELL_THREADS '-1': not understood (a plain number from 0 to "
              "256 is), the default is taken\n");

    // The relative output lands in the folder the command started in, not in the scanned one.
    EXPECT_TRUE(ReadFile(temp_->Make("rel.txt")).find("TOTAL:,") != std::string::npos);
    std::filesystem::remove(temp_->Make("rel.txt"));
}

// The bytes `printf %b` makes of an escaped host path: \\ and \ooo.
std::string Unescaped(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
        } else if (text[i + 1] == '\\') {
            bytes += '\\';
            ++i;
        } else {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        }
    }
    return bytes;
}

// The rows of a CSV text as Python's csv module reads them (strict UTF-8).
std::vector<std::vector<std::string>> CsvRows(const std::string& file) {
    const std::string hex = Output(
        "python3 -c 'import csv, io, sys\n"
        "for row in csv.reader(io.open(sys.argv[1], encoding=\"utf-8\", newline=\"\")):\n"
        "    print(\" \".join(field.encode().hex() or \"-\" for field in row))' " +
        Quoted(file));
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(hex);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; fields >> field;) {
            std::string text;
            for (std::size_t i = 0; field != "-" && i < field.size(); i += 2) {
                text += static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16));
            }
            row.push_back(text);
        }
    }
    return rows;
}

// The counts of a row of either mode, from what find lists below the tree.
struct Counts {
    std::int64_t SubFolders = 0;
    std::int64_t Files = 0;
    std::int64_t Bytes = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// Read back by a CSV parser, each row of both modes names one folder by its host path and
// holds that folder's counts as find makes them; the totals row the whole tree's.
void CheckCsvCounts(const std::string& root) {
    SCOPED_TRACE(root);
    const std::map<std::string, FoundEntry> found = FindBelow(root);
    const auto parentOf = [](const std::string& path) {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    };
    // By folder ("" the tree itself): its own files, and the folders and files below it.
    std::map<std::string, Counts> own;
    std::map<std::string, Counts> below;
    own[""];
    for (const auto& [path, entry] : found) {
        if (entry.Folder) own[path];
        std::string folder = path;
        do {
            folder = parentOf(folder);
            Counts& counts = below[folder];
            counts.SubFolders += entry.Folder ? 1 : 0;
            counts.Files += entry.Folder ? 0 : 1;
            counts.Bytes += entry.Folder ? 0 : entry.Size;
        } while (!folder.empty());
        if (!entry.Folder) {
            own[parentOf(path)].Files += 1;
            own[parentOf(path)].Bytes += entry.Size;
        }
    }
    const Counts tree = below[""];
    for (const char* mode : {"full", "summary"}) {
        SCOPED_TRACE(mode);
        const std::string csv = root + "." + mode + ".csv";
        ASSERT_EQ(Output(Binary() + " " + mode + " " + Quoted(root) + " --format csv -o " +
                         Quoted(csv) + " && echo written"),
                  "written\n");
        const std::vector<std::vector<std::string>> rows = CsvRows(csv);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows.front(), (std::vector<std::string>{"host_path", "drive_path", "sub_folders",
                                                          "files", "bytes"}));
        std::map<std::string, Counts> rowCounts;
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 5u);
            const std::string host = Unescaped(rows[i][0]);
            ASSERT_TRUE(host.starts_with(root)) << host;
            const std::string path = host == root ? "" : host.substr(root.size() + 1);
            EXPECT_TRUE(rows[i][1].starts_with("C:\\")) << rows[i][1];
            const Counts counts{std::stoll(rows[i][2]), std::stoll(rows[i][3]),
                                std::stoll(rows[i][4])};
            EXPECT_TRUE(rowCounts.emplace(path, counts).second) << "twice: " << path;
        }
        std::map<std::string, Counts> expected;
        Counts totals{tree.SubFolders + 1, tree.Files, tree.Bytes};
        if (std::string(mode) == "full") {
            // Every folder; its own files and the folders at any depth below it.
            for (const auto& [path, counts] : own) {
                expected[path] = {below[path].SubFolders, counts.Files, counts.Bytes};
            }
        } else {
            // The tree's own files and direct sub-folders, then each of those with all below it.
            totals.SubFolders = 0;
            expected[""] = {0, own[""].Files, own[""].Bytes};
            for (const auto& [path, entry] : found) {
                if (!entry.Folder || path.find('/') != std::string::npos) continue;
                ++expected[""].SubFolders;
                expected[path] = below[path];
                totals.SubFolders += below[path].SubFolders;
            }
        }
        EXPECT_EQ(rowCounts, expected);
        EXPECT_EQ(rows.back(), (std::vector<std::string>{
                                   "TOTAL", "", std::to_string(totals.SubFolders),
                                   std::to_string(totals.Files), std::to_string(totals.Bytes)}));
    }
}

// Folder names that need escaping or quoting: bytes outside UTF-8, a newline, a backslash, a
// comma, a double quote.
TEST_F(HostCommandTest, CsvReadBackCountsAsFindDoes) {
    const std::string odd = temp_->Make("odd");
    for (const char* name : {"\xff\xfe", "a\nb", "back\\slash", "c,d", "q\"uote"}) {
        std::filesystem::create_directories(odd + "/" + name + "/" + name);
        std::ofstream(odd + "/" + name + "/f.txt") << name;
    }
    for (const std::string& root : {Tree(), odd}) CheckCsvCounts(root);
}

// A drive path and the host path of the same folder give the same text, but for the date.
TEST_F(HostCommandTest, DrivePathAndHostPathAgree) {
    const std::string host =
        Output("cd " + Quoted(temp_->Path()) + " && " + Binary() + " full tree --mask '*.?x*'");
    std::string drive = "C:" + Tree();
    for (char& c : drive) c = c == '/' ? '\\' : c;
    const std::string byDrive = Output(Binary() + " full " + Quoted(drive) + " --mask '*.?x*'");
    ASSERT_NE(host.find("\r\n"), std::string::npos);
    EXPECT_EQ(host.substr(host.find("\r\n")), byDrive.substr(byDrive.find("\r\n")));
}

}  // namespace

// What a tree's entries take, from lstat: the items, the apparent bytes of its files at every
// name, the bytes of their blocks at every name and at each file's first, and of the folders'
// own blocks, the tree's own included.
struct TreeUsage {
    std::int64_t Items = 0;
    std::int64_t Apparent = 0;
    std::int64_t Blocks = 0;
    std::int64_t BlocksOnce = 0;
    std::int64_t FolderBlocks = 0;
};

TreeUsage UsageOf(const std::string& root) {
    TreeUsage usage;
    std::set<std::pair<dev_t, ino_t>> met;
    struct stat st {};
    if (::lstat(root.c_str(), &st) == 0) usage.FolderBlocks += st.st_blocks * 512;
    for (const auto& [path, entry] : FindBelow(root)) {
        ++usage.Items;
        if (::lstat((root + "/" + path).c_str(), &st) != 0) continue;
        if (entry.Folder) {
            usage.FolderBlocks += st.st_blocks * 512;
            continue;
        }
        usage.Apparent += st.st_size;
        usage.Blocks += st.st_blocks * 512;
        if (st.st_nlink < 2 || met.insert({st.st_dev, st.st_ino}).second) {
            usage.BlocksOnce += st.st_blocks * 512;
        }
    }
    return usage;
}

// A tree of files with blocks, files of two names (in one folder and in two), a sparse file, a
// link, a FIFO and a name outside UTF-8.
std::string MakeUsageTree(const std::string& root) {
    std::filesystem::create_directories(root + "/a/b");
    std::filesystem::create_directories(root + "/c");
    std::ofstream(root + "/data") << std::string(10000, 'x');
    std::ofstream(root + "/a/b/more") << std::string(70000, 'y');
    std::ofstream(root + "/a/\xe9t\xff") << "odd";
    std::filesystem::create_hard_link(root + "/data", root + "/a/second");
    std::filesystem::create_hard_link(root + "/a/b/more", root + "/a/b/again");
    std::filesystem::create_hard_link(root + "/a/b/more", root + "/c/third");
    std::filesystem::create_symlink("data", root + "/link");
    std::ofstream(root + "/c/sparse").close();
    std::filesystem::resize_file(root + "/c/sparse", std::uintmax_t{1} << 30);
    EXPECT_EQ(::mkfifo((root + "/c/fifo").c_str(), 0644), 0);
    return root;
}

// ncdu's items and sizes after it has read a file of ours and written it again: each
// hard-linked file's sizes counted once, as ncdu counts them.
TreeUsage NcduReadBack(const std::string& json) {
    const std::string summed =
        Output("ncdu -f " + Quoted(json) +
               " -o - | python3 -c 'import json, sys\n"
               "tree = json.loads(sys.stdin.buffer.read().decode(\"utf-8\", \"surrogateescape\"))\n"
               "met, sums = set(), [0, 0, 0]\n"
               "def walk(node):\n"
               "    info = node[0] if isinstance(node, list) else node\n"
               "    sums[0] += 1\n"
               "    if info.get(\"hlnkc\") and info[\"ino\"] in met: return\n"
               "    met.add(info.get(\"ino\")) if info.get(\"hlnkc\") else None\n"
               "    sums[1] += info.get(\"asize\", 0)\n"
               "    sums[2] += info.get(\"dsize\", 0)\n"
               "    for child in (node[1:] if isinstance(node, list) else []): walk(child)\n"
               "walk(tree[3])\n"
               "print(sums[0] - 1, sums[1], sums[2])'");
    TreeUsage usage;
    std::istringstream(summed) >> usage.Items >> usage.Apparent >> usage.Blocks;
    return usage;
}

// ncdu opens the full-tree report's json and writes it again with the tree's own items and
// sizes: every name counted without --disk-usage, each file once with it. The summary's cuts
// each sub-folder's tree to one entry with its sizes.
TEST_F(HostCommandTest, JsonOpenedByNcduHoldsTheTree) {
    if (Output("command -v ncdu").empty()) GTEST_SKIP() << "no ncdu";
    const std::string usageTree = MakeUsageTree(temp_->Make("json-usage"));
    for (const std::string& root : {Tree(), usageTree}) {
        SCOPED_TRACE(root);
        const TreeUsage tree = UsageOf(root);
        for (const bool diskUsage : {false, true}) {
            SCOPED_TRACE(diskUsage);
            const std::string json = root + ".json";
            ASSERT_EQ(Output(Binary() + " full " + Quoted(root) + " --format json -o " +
                             Quoted(json) + (diskUsage ? " --disk-usage" : "") + " && echo ok"),
                      "ok\n");
            const TreeUsage read = NcduReadBack(json);
            EXPECT_EQ(read.Items, tree.Items);
            EXPECT_EQ(read.Blocks, diskUsage ? tree.BlocksOnce : tree.Blocks);
            if (!diskUsage) {
                EXPECT_EQ(read.Apparent, tree.Apparent);
            }
        }
        const std::string json = root + ".summary.json";
        ASSERT_EQ(Output(Binary() + " summary " + Quoted(root) + " --format json -o " +
                         Quoted(json) + " && echo ok"),
                  "ok\n");
        const TreeUsage read = NcduReadBack(json);
        EXPECT_EQ(read.Apparent, tree.Apparent);
        EXPECT_EQ(read.Blocks, tree.Blocks);
    }
    // Standard output gets the same text but for the time stamp.
    const std::string piped =
        Output(Binary() + " full " + Quoted(usageTree) + " --format json --disk-usage");
    const std::string written = ReadFile(usageTree + ".json");
    EXPECT_EQ(piped.substr(piped.find('\n')), written.substr(written.find('\n')));
}

// The bytes by disk usage are what du gives less the folders' own blocks, in both modes, the
// rows of csv adding up to them; without it the apparent bytes as before.
TEST_F(HostCommandTest, DiskUsageTotalsAreDuLessTheFoldersBlocks) {
    const std::string root = MakeUsageTree(temp_->Make("disk-usage"));
    const TreeUsage tree = UsageOf(root);
    const std::int64_t du = std::stoll(Output("du -s -B1 " + Quoted(root)));
    ASSERT_EQ(du, tree.BlocksOnce + tree.FolderBlocks);
    for (const char* mode : {"full", "summary"}) {
        SCOPED_TRACE(mode);
        for (const bool diskUsage : {false, true}) {
            const std::string csv = root + ".csv";
            ASSERT_EQ(Output(Binary() + " " + mode + " " + Quoted(root) + " --format csv -o " +
                             Quoted(csv) + (diskUsage ? " --disk-usage" : "") + " && echo ok"),
                      "ok\n");
            const std::vector<std::vector<std::string>> rows = CsvRows(csv);
            ASSERT_GE(rows.size(), 3u);
            std::int64_t rowBytes = 0;
            for (std::size_t i = 1; i + 1 < rows.size(); ++i) rowBytes += std::stoll(rows[i][4]);
            const std::int64_t expected = diskUsage ? du - tree.FolderBlocks : tree.Apparent;
            EXPECT_EQ(std::stoll(rows.back()[4]), expected);
            EXPECT_EQ(rowBytes, expected);
        }
    }
}

struct AccountParts {
    std::int64_t Used = -1;
    std::int64_t Files = -1;
    std::int64_t Folders = -1;
    std::int64_t Rest = -1;
};

AccountParts PartsOf(const std::string& output) {
    const std::regex line(
        R"(brackenfell: [a-z]: \[[^\]]*\] used (\d+) bytes = (\d+) in files \+ (\d+) in folders )"
        R"(\+ (-?\d+) not counted \()");
    std::smatch match;
    if (!std::regex_search(output, match, line)) return {};
    return {std::stoll(match[1]), std::stoll(match[2]), std::stoll(match[3]), std::stoll(match[4])};
}

// On a tmpfs drive of its own, whose folders take no blocks, the account line's parts add up
// and nothing is left uncounted; on a terminal it comes unasked, elsewhere with --verbose only.
TEST_F(HostCommandTest, AccountLineAddsUpOnATmpfsRoot) {
    const std::string mount = temp_->Make("account");
    std::filesystem::create_directory(mount);
    for (const char* mode : {"full", "summary"}) {
        SCOPED_TRACE(mode);
        const auto run = [&](const std::string& options, bool terminal) {
            const std::string script =
                "mount -t tmpfs -o size=64m tmpfs " + Quoted(mount) + " || exit 99; cp -a " +
                Quoted(MakeUsageTree(temp_->Make("account-tree"))) + "/. " + Quoted(mount) +
                " && exec " + Binary() + " " + mode + " " + Quoted(mount) +
                " --disk-usage -o /dev/null --no-progress " + options;
            const std::string command =
                "unshare --mount --propagation private sh -c " + Quoted(script);
            Ended ended = terminal ? OnTerminal(command, temp_->Path())
                                   : WithoutTerminal(command, temp_->Path());
            std::filesystem::remove_all(temp_->Make("account-tree"));
            return ended;
        };
        const Ended shown = run("", true);
        if (shown.Status == 99 || (shown.Status == 1 && shown.Output.starts_with("unshare"))) {
            GTEST_SKIP() << "no tmpfs can be mounted here: " << shown.Output;
        }
        ASSERT_EQ(shown.Status, 0) << shown.Output;
        const AccountParts parts = PartsOf(shown.Output);
        EXPECT_GT(parts.Files, 0) << shown.Output;
        EXPECT_EQ(parts.Used, parts.Files + parts.Folders + parts.Rest);
        EXPECT_EQ(parts.Folders, 0);
        EXPECT_EQ(parts.Rest, 0) << shown.Output;

        EXPECT_EQ(run("", false).Output, "");
        const Ended verbose = run("--verbose", false);
        EXPECT_EQ(verbose.Status, 0);
        EXPECT_EQ(PartsOf(verbose.Output).Files, parts.Files) << verbose.Output;
    }
}
