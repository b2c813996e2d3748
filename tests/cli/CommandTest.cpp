// The report commands on the in-memory volume: the texts written for the worked example, and
// every way a command ends (written, folder unreadable, output or log refused, usage, Ctrl+C).
#include <sstream>

#include "platform/FindError.h"
#include "support/CommandFixture.h"

namespace {

const std::string kSeparator = " \n\r \r\n";

// The worked example: C:\Data with a.txt, X (b.txt, Z with c.txt) and Y (d.txt).
class CommandTest : public ::testing::Test, public CommandFixture {
  protected:
    CommandTest() {
        Volume.AddFile("C:\\Data\\a.txt", 2048000);
        Volume.AddFile("C:\\Data\\X\\b.txt", 512000);
        Volume.AddFile("C:\\Data\\X\\Z\\c.txt", 0);
        Volume.AddFile("C:\\Data\\Y\\d.txt", 1024000);
        Volume.AddFile("C:\\host\\tree\\e.txt", 1024000);
    }
    CommandRun Run(const std::vector<std::string>& args) { return RunOn(Volume, args); }

    MemoryVolume Volume;
};

TEST_F(CommandTest, FullTreeReportWritesTheWorkedExampleAndItsLog) {
    const CommandRun run = Run({"full", "C:\\Data", "--log", "results.txt", "-o", "out.txt"});
    ASSERT_EQ(run.Status, kExitWritten) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    EXPECT_EQ(Standard, "");
    EXPECT_EQ(Writer.Files["out.txt"], "12/16/98,2:05:09 PM\r\n" + kSeparator +
                                           "Drive C:\\,Sub-Folders,Files,File-Size (MB)\r\n"
                                           "Data,3,1,2.00\r\n"
                                           "X,1,1,0.50\r\n"
                                           "Z,NO SUBS,1,0.00\r\n"
                                           "Y,NO SUBS,1,1.00\r\n" +
                                           kSeparator + "TOTAL:,4,4,3.50 MB\r\n");
    EXPECT_EQ(Writer.Files["results.txt"],
              "----C:\\Data\\----\r\nC:\\Data\\a.txt\r\n----C:\\Data\\X\\----\r\n"
              "C:\\Data\\X\\b.txt\r\n----C:\\Data\\X\\Z\\----\r\nC:\\Data\\X\\Z\\c.txt\r\n"
              "----C:\\Data\\Y\\----\r\nC:\\Data\\Y\\d.txt\r\n");
}

TEST_F(CommandTest, SummaryWritesTheWorkedExampleToStandardOutput) {
    const CommandRun run = Run({"summary", "c:\\data", "--mask", "*.txt"});
    ASSERT_EQ(run.Status, kExitWritten) << run.Errors;
    EXPECT_EQ(Standard, "12/16/98,2:05:09 PM\r\n" + kSeparator + "Only *.txt Files!\r\n" +
                            kSeparator +
                            "Drive C:\\,Sub-Folders,Files,File-Size (MB)\r\n"
                            "\\Data,2,1,2.00\r\n"
                            "X,1,2,0.50\r\n"
                            "Y,NO SUBS,1,1.00\r\n"
                            ",,,\r\n" +
                            kSeparator + "TOTAL:,1,4,3.42 MB\r\n");
}

// The same scans as plain numbers: a row per folder row with both paths (the in-memory
// volume's host path is its drive path, whose backslashes are escaped), no empty rows, exact
// bytes and the totals of the export's last line.
TEST_F(CommandTest, CsvWritesTheWorkedExampleAsPlainNumbers) {
    const std::string header = "host_path,drive_path,sub_folders,files,bytes\n";
    const struct {
        std::vector<std::string> Args;
        std::string Text;
    } cases[] = {
        {{"full", "C:\\Data", "--format", "csv"},
         header + "C:\\\\Data,C:\\Data,3,1,2048000\n"
                  "C:\\\\Data\\\\X,C:\\Data\\X,1,1,512000\n"
                  "C:\\\\Data\\\\X\\\\Z,C:\\Data\\X\\Z,0,1,0\n"
                  "C:\\\\Data\\\\Y,C:\\Data\\Y,0,1,1024000\n"
                  "TOTAL,,4,4,3584000\n"},
        {{"summary", "c:\\data", "--mask", "*.txt", "--format=csv"},
         header + "C:\\\\Data,C:\\Data,2,1,2048000\n"
                  "C:\\\\Data\\\\X,C:\\Data\\X,1,2,512000\n"
                  "C:\\\\Data\\\\Y,C:\\Data\\Y,0,1,1024000\n"
                  "TOTAL,,1,4,3584000\n"},
        // Named, the default is today's text.
        {{"full", "C:\\host\\tree", "--format", "export"},
         "12/16/98,2:05:09 PM\r\n" + kSeparator +
             "Drive C:\\,Sub-Folders,Files,File-Size (MB)\r\ntree,0,1,1.00\r\n" + kSeparator +
             "TOTAL:,1,1,1.00 MB\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        Standard.clear();
        ASSERT_EQ(Run(c.Args).Status, kExitWritten);
        EXPECT_EQ(Standard, c.Text);
    }
}

// A table of megabytes is written a piece at a time: every row comes, whole and in order.
TEST_F(CommandTest, CsvOfManyFoldersComesWholeAndInOrder) {
    constexpr int kFolders = 20000;
    const auto name = [](int i) {
        std::string digits = std::to_string(i);
        return "f" + std::string(6 - digits.size(), '0') + digits + std::string(40, 'x');
    };
    for (int i = 0; i < kFolders; ++i) Volume.AddFolder("C:\\Wide\\" + name(i));
    ASSERT_EQ(Run({"full", "C:\\Wide", "--format", "csv"}).Status, kExitWritten);
    ASSERT_GT(Standard.size(), std::size_t{2} << 20);
    std::istringstream lines(Standard);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line, "C:\\\\Wide,C:\\Wide," + std::to_string(kFolders) + ",0,0");
    for (int i = 0; i < kFolders && std::getline(lines, line); ++i) {
        ASSERT_EQ(line, "C:\\\\Wide\\\\" + name(i) + ",C:\\Wide\\" + name(i) + ",0,0,0");
    }
    std::getline(lines, line);
    EXPECT_EQ(line, "TOTAL,," + std::to_string(kFolders + 1) + ",0,0");
    EXPECT_FALSE(std::getline(lines, line));
}

// By disk usage a.txt and d.txt are one file of two names and count once, by its blocks: the
// export's totals line changes, its rows stay the apparent sizes; csv's figures change too.
TEST_F(CommandTest, DiskUsageChangesTheTotalsLineAndTheFigures) {
    Volume.SetUsage("C:\\Data\\a.txt", {1024000, 5, 1, 2});
    Volume.SetUsage("C:\\Data\\Y\\d.txt", {1024000, 5, 1, 2});
    Volume.SetUsage("C:\\Data\\X\\b.txt", {512000, 6, 1, 1});
    ASSERT_EQ(Run({"full", "C:\\Data", "--disk-usage", "-o", "out.txt"}).Status, kExitWritten);
    const std::string& text = Writer.Files["out.txt"];
    EXPECT_NE(text.find("Data,3,1,2.00\r\nX,1,1,0.50\r\nZ,NO SUBS,1,0.00\r\nY,NO SUBS,1,1.00\r\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("TOTAL:,4,4,1.50 MB\r\n")) << text;
    ASSERT_EQ(Run({"summary", "C:\\Data", "--disk-usage", "-o", "out.txt"}).Status, kExitWritten);
    EXPECT_TRUE(Writer.Files["out.txt"].ends_with("TOTAL:,1,4,1.46 MB\r\n"))
        << Writer.Files["out.txt"];
    ASSERT_EQ(Run({"full", "C:\\Data", "--disk-usage", "--format", "csv"}).Status, kExitWritten);
    EXPECT_NE(Standard.find("C:\\\\Data\\\\Y,C:\\Data\\Y,0,1,0\n"), std::string::npos) << Standard;
    EXPECT_TRUE(Standard.ends_with("TOTAL,,4,4,1536000\n")) << Standard;
}

// A mount point whose listing leads onto another volume is ncdu's "otherfs", no read error,
// however many times the counts meet it.
TEST_F(CommandTest, JsonMarksAMountPointAsAnotherVolume) {
    Volume.SetUnreadable("C:\\Data\\X\\Z", kErrorNotSameDevice);
    for (const char* mode : {"full", "summary"}) {
        SCOPED_TRACE(mode);
        Standard.clear();
        Run({mode, "C:\\Data", "--format", "json"});
        EXPECT_EQ(Standard.find("read_error"), std::string::npos) << Standard;
    }
    EXPECT_NE(Standard.find("[{\"name\":\"X\",\"asize\":512000}]"), std::string::npos) << Standard;
    Standard.clear();
    Run({"full", "C:\\Data", "--format", "json"});
    EXPECT_NE(Standard.find("[{\"name\":\"Z\",\"excluded\":\"otherfs\"}]"), std::string::npos)
        << Standard;
}

// json to standard output waits in a scratch file and comes out whole; the in-memory volume's
// host path is its drive path.
TEST_F(CommandTest, JsonGoesToStandardOutputThroughAScratchFile) {
    const CommandRun run = Run({"full", "C:\\Data", "--format", "json"});
    ASSERT_EQ(run.Status, kExitWritten) << run.Errors;
    EXPECT_EQ(Writer.Scratches, 1);
    EXPECT_EQ(Writer.Open, 0);
    ASSERT_TRUE(Standard.starts_with("[1,2,{\"progname\":\"brackenfell\",\"timestamp\":"));
    EXPECT_EQ(Standard.substr(Standard.find('\n')),
              "\n[{\"name\":\"C:\\\\Data\"},\n"
              "{\"name\":\"a.txt\",\"asize\":2048000},\n"
              "[{\"name\":\"X\"},\n"
              "{\"name\":\"b.txt\",\"asize\":512000},\n"
              "[{\"name\":\"Z\"},\n"
              "{\"name\":\"c.txt\"}]],\n"
              "[{\"name\":\"Y\"},\n"
              "{\"name\":\"d.txt\",\"asize\":1024000}]]]\n");
    Standard.clear();
    ASSERT_EQ(Run({"summary", "C:\\Data", "--format", "json"}).Status, kExitWritten);
    EXPECT_EQ(Standard.substr(Standard.find('\n')),
              "\n[{\"name\":\"C:\\\\Data\"},\n"
              "{\"name\":\"a.txt\",\"asize\":2048000},\n"
              "[{\"name\":\"X\",\"asize\":512000}],\n"
              "[{\"name\":\"Y\",\"asize\":1024000}]]]\n");
}

// Sums of sizes past what 64 bits hold: a tree of exactly 2^63 - 1 bytes, one of three 4 EiB
// files (past 2^63) and a total past 2^64, in the rows and the totals of both modes; the same
// for the space on the disk, each file taking 2^63 bytes of blocks, past what a signed 64-bit
// number holds. ncdu reads no size past 2^63 - 1: the json's sizes stop there.
TEST_F(CommandTest, SizesPastEightExbibytes) {
    constexpr std::int64_t kFourEiB = std::int64_t{1} << 62;
    constexpr FileUsage kEightEiBOfBlocks{.Allocated = std::uint64_t{1} << 63};
    Volume.AddFile("C:\\Big\\a", std::numeric_limits<std::int64_t>::max());
    Volume.SetUsage("C:\\Big\\a", kEightEiBOfBlocks);
    for (const char* name : {"b", "c", "d"}) {
        Volume.AddFile("C:\\Big\\X\\" + std::string(name), kFourEiB);
        Volume.SetUsage("C:\\Big\\X\\" + std::string(name), kEightEiBOfBlocks);
    }
    const struct {
        const char* Mode;
        std::string Rows;
        std::string Csv;           // the end of the same as csv
        std::string DiskUsageCsv;  // and by the space on the disk
        std::string Json;          // the end of the same as json
    } cases[] = {
        {"full",
         "Big,1,1,9.007199255E12\r\n"
         "X,NO SUBS,3,1.351079888E13\r\n" +
             kSeparator + "TOTAL:,2,4,2.251799814E13 MB\r\n",
         ",1,1,9223372036854775807\n"
         "C:\\\\Big\\\\X,C:\\Big\\X,0,3,13835058055282163712\n"
         "TOTAL,,2,4,23058430092136939519\n",
         ",1,1,9223372036854775808\n"
         "C:\\\\Big\\\\X,C:\\Big\\X,0,3,27670116110564327424\n"
         "TOTAL,,2,4,36893488147419103232\n",
         "{\"name\":\"a\",\"asize\":9223372036854775807,\"dsize\":9223372036854775807},\n"
         "[{\"name\":\"X\"},\n"
         "{\"name\":\"b\",\"asize\":4611686018427387904,\"dsize\":9223372036854775807},\n"
         "{\"name\":\"c\",\"asize\":4611686018427387904,\"dsize\":9223372036854775807},\n"
         "{\"name\":\"d\",\"asize\":4611686018427387904,\"dsize\":9223372036854775807}]]]\n"},
        {"summary",
         "\\Big,1,1,9.007199255E12\r\n"
         "X,NO SUBS,3,1.351079888E13\r\n"
         ",,,\r\n" +
             kSeparator + "TOTAL:,0,4,2.199023256E13 MB\r\n",
         ",1,1,9223372036854775807\n"
         "C:\\\\Big\\\\X,C:\\Big\\X,0,3,13835058055282163712\n"
         "TOTAL,,0,4,23058430092136939519\n",
         ",1,1,9223372036854775808\n"
         "C:\\\\Big\\\\X,C:\\Big\\X,0,3,27670116110564327424\n"
         "TOTAL,,0,4,36893488147419103232\n",
         "{\"name\":\"a\",\"asize\":9223372036854775807,\"dsize\":9223372036854775807},\n"
         "[{\"name\":\"X\",\"asize\":9223372036854775807,\"dsize\":9223372036854775807}]]]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        Standard.clear();
        ASSERT_EQ(Run({c.Mode, "C:\\Big"}).Status, kExitWritten);
        EXPECT_TRUE(Standard.ends_with("Drive C:\\,Sub-Folders,Files,File-Size (MB)\r\n" + c.Rows))
            << Standard;
        Standard.clear();
        ASSERT_EQ(Run({c.Mode, "C:\\Big", "--format", "csv"}).Status, kExitWritten);
        EXPECT_TRUE(Standard.ends_with(c.Csv)) << Standard;
        Standard.clear();
        ASSERT_EQ(Run({c.Mode, "C:\\Big", "--format", "csv", "--disk-usage"}).Status, kExitWritten);
        EXPECT_TRUE(Standard.ends_with(c.DiskUsageCsv)) << Standard;
        Standard.clear();
        ASSERT_EQ(Run({c.Mode, "C:\\Big", "--format", "json"}).Status, kExitWritten);
        EXPECT_TRUE(Standard.ends_with(c.Json)) << Standard;
    }
}

// A host folder is placed on its drive: here "host/tree" is C:\host\tree.
TEST_F(CommandTest, HostFolderIsScannedAsItsDrivePath) {
    ASSERT_EQ(Run({"full", "host/tree"}).Status, kExitWritten);
    EXPECT_NE(Standard.find("\r\ntree,0,1,1.00\r\n"), std::string::npos) << Standard;
}

TEST_F(CommandTest, FailuresEndWithStatusOneNamingThePathAndWriteNothing) {
    Volume.AddFolder("C:\\Locked");
    Volume.SetUnreadable("C:\\Locked");
    Volume.AddDrive('d', DiskSpace{1, 512, 10, 100});
    Volume.AddFolder("D:\\Ready");
    Volume.SetDriveNotReady('d');
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"summary", "C:\\Missing"}, "brackenfell: cannot read folder 'C:\\Missing': "},
        {{"full", "C:\\Locked"}, "brackenfell: cannot read folder 'C:\\Locked': "},
        {{"summary", "C:\\Locked"}, "brackenfell: cannot read folder 'C:\\Locked': "},
        {{"full", "D:\\Ready"}, "brackenfell: cannot read folder 'D:\\Ready': "},
        {{"summary", "/run/user"}, "brackenfell: '/run/user' lies on no drive"},
        {{"summary", "C:\\Data", "-o", "refused.txt"},
         "brackenfell: cannot write 'refused.txt': Access is denied"},
        {{"full", "C:\\Data", "-o", "out.txt", "--log", "refused.txt"},
         "brackenfell: cannot write 'refused.txt': Access is denied"},
        {{"full", "C:\\Data", "-o", "refused.txt", "--log", "log.txt"},
         "brackenfell: cannot write 'refused.txt': Access is denied"},
        {{"full", "C:\\Data", "--log", "refused.txt"},
         "brackenfell: cannot write 'refused.txt': Access is denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[1]);
        Writer = MemoryWriter{};
        Standard.clear();
        Writer.Failing = {"refused.txt"};
        const CommandRun run = Run(c.Args);
        EXPECT_EQ(run.Status, kExitFailed);
        EXPECT_TRUE(run.Errors.starts_with(c.Message)) << run.Errors;
        EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
        // A refused log leaves the table unwritten too: nothing at all is written, and no
        // file stays begun.
        EXPECT_TRUE(Writer.Files.empty());
        EXPECT_EQ(Writer.Open, 0);
        EXPECT_EQ(Standard, "");
    }
}

// A sub-folder that cannot be read is named once on standard error, by the host path, though
// both the nested count and the scan list it; the table is still written whole, counting it
// as empty (json marks it), and the status says the totals are short.
TEST_F(CommandTest, UnreadableSubFolderIsNamedAndEndsWithStatusThree) {
    Volume.SetUnreadable("C:\\Data\\X\\Z");
    const struct {
        std::vector<std::string> Args;
        std::string Rows;  // the end of the table
    } cases[] = {
        {{"full", "C:\\Data"},
         "Data,3,1,2.00\r\nX,1,1,0.50\r\nZ,NO SUBS,,NO FILES\r\nY,NO SUBS,1,1.00\r\n" + kSeparator +
             "TOTAL:,4,3,3.50 MB\r\n"},
        {{"summary", "C:\\Data"},
         "\\Data,2,1,2.00\r\nX,1,1,0.50\r\nY,NO SUBS,1,1.00\r\n,,,\r\n" + kSeparator +
             "TOTAL:,1,3,3.42 MB\r\n"},
        {{"full", "C:\\Data", "--format", "csv"},
         "C:\\\\Data\\\\X\\\\Z,C:\\Data\\X\\Z,0,0,0\n"
         "C:\\\\Data\\\\Y,C:\\Data\\Y,0,1,1024000\nTOTAL,,4,3,3584000\n"},
        // ncdu's mark on the folder, or on the summary's tree that holds it.
        {{"full", "C:\\Data", "--format", "json"},
         "[{\"name\":\"Z\",\"read_error\":true}]],\n"
         "[{\"name\":\"Y\"},\n{\"name\":\"d.txt\",\"asize\":1024000}]]]\n"},
        {{"summary", "C:\\Data", "--format", "json"},
         "[{\"name\":\"X\",\"asize\":512000,\"read_error\":true}],\n"
         "[{\"name\":\"Y\",\"asize\":1024000}]]]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        Standard.clear();
        const CommandRun run = Run(c.Args);
        EXPECT_EQ(run.Status, kExitIncomplete);
        EXPECT_EQ(run.Errors, "brackenfell: cannot read 'C:\\Data\\X\\Z': Access is denied\n");
        EXPECT_TRUE(Standard.ends_with(c.Rows)) << Standard;
    }
}

// Another volume's mount point is not entered, as `du -x` does: no folder the scan could not
// read, so nothing is named and the status stays 0.
TEST_F(CommandTest, MountPointBelowTheFolderIsNotAnUnreadFolder) {
    Volume.AddEntry("C:\\Data\\mnt", faDirectory | faReparsePoint, 0);
    for (const char* mode : {"full", "summary"}) {
        SCOPED_TRACE(mode);
        const CommandRun run = Run({mode, "C:\\Data", "-o", "t.txt"});
        EXPECT_EQ(run.Status, kExitWritten);
        EXPECT_EQ(run.Errors, "");
    }
}

// The account of --disk-usage counts the folders named as not read.
TEST_F(CommandTest, DiskUsageAccountCountsTheUnreadFolders) {
    Volume.SetUnreadable("C:\\Data\\X\\Z");
    Volume.SetUnreadable("C:\\Data\\Y");
    UsedBytes = [](char) { return std::optional<std::uint64_t>(4096000); };
    const CommandRun run = Run({"full", "C:\\Data", "--disk-usage", "--verbose", "-o", "t.txt"});
    EXPECT_EQ(run.Status, kExitIncomplete);
    EXPECT_NE(run.Errors.find("2 folders not readable"), std::string::npos) << run.Errors;
}

// The disk fills while the log is written: the log is not committed, and so the table is never
// written either.
class FullDiskWriter : public MemoryWriter {
  public:
    std::unique_ptr<PendingFile> Begin(const std::string& hostPath, FileTarget target) override {
        auto file = MemoryWriter::Begin(hostPath, target);
        return hostPath == "log.txt" ? std::make_unique<Failing>(std::move(file)) : std::move(file);
    }

  private:
    class Failing : public PendingFile {
      public:
        explicit Failing(std::unique_ptr<PendingFile> file) : file_(std::move(file)) {}
        void Append(std::string_view bytes) override { file_->Append(bytes); }
        std::size_t ReadAt(std::uint64_t, std::span<char>) override { return 0; }
        void Commit() override { throw WriteError("log.txt", "No space left on device"); }

      private:
        std::unique_ptr<PendingFile> file_;
    };
};

TEST_F(CommandTest, LogFailingAtItsEndLeavesTheTableUnwritten) {
    FullDiskWriter writer;
    std::ostringstream errors;
    CommandServices services{
        Volume,   Regional, Clock,
        Collator, writer,   [this](std::string_view text) { Standard += text; },
        errors,   {},       {},
        nullptr,  {}};
    for (const bool toFile : {true, false}) {
        std::vector<std::string> args = {"full", "C:\\Data", "--log", "log.txt"};
        if (toFile) args.insert(args.end(), {"-o", "out.txt"});
        EXPECT_EQ(RunCommand(args, services), kExitFailed);
    }
    EXPECT_TRUE(writer.Files.empty());
    EXPECT_EQ(writer.Open, 0);
    EXPECT_EQ(Standard, "");
    EXPECT_TRUE(
        errors.str().starts_with("brackenfell: cannot write 'log.txt': No space left on device\n"));
}

TEST_F(CommandTest, UsageErrorsEndWithStatusTwo) {
    const std::vector<std::string> cases[] = {
        {"summary", "--log", "x.txt"},  // the log belongs to the full-tree report
        {"full", "--frob"},
        {"full", "-o"},
        {"summary", "C:\\Data", "C:\\Other"},
        {"summary", "--no-progress=yes"},
        {"summary", ""},  // an unset variable of a script, not the working folder
        {"full", "--log", "r.txt", "-o", "./r.txt"},
        {"full", "--log", "-", "-o", "-"},
        // Standard output takes one of the two, whichever names it: without -o it is the table's.
        {"full", "--log", "-"},
        {"full", "--log", "/dev/stdout", "-o", "-"},
        // A second value would silently win, as a second folder would.
        {"full", "-o", "a.txt", "-o", "b.txt"},
        {"full", "--log", "a.txt", "--log=b.txt"},
        {"summary", "--mask", "*.txt", "--mask", "*.doc"},
        // An empty name, most often an unset variable, never means standard output.
        {"summary", "-o", ""},
        {"full", "--log="},
        {"summary", "--help", "C:\\Data"},
        {"summary", "--format", "xml"},
        {"summary", "--format="},
        {"full", "--format", "csv", "--format=export"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1]);
        const CommandRun run = Run(args);
        EXPECT_EQ(run.Status, kExitUsage);
        EXPECT_TRUE(run.Errors.starts_with("brackenfell: " + args[0] + ": ")) << run.Errors;
        EXPECT_TRUE(run.Errors.ends_with("\nTry 'brackenfell --help' for more information.\n"))
            << run.Errors;
        EXPECT_EQ(Standard, "");
    }
}

TEST_F(CommandTest, OptionFormsAndHelp) {
    ASSERT_EQ(Run({"full", "--mask=*.txt", "--output=a.txt", "--", "C:\\Data"}).Status,
              kExitWritten);
    ASSERT_EQ(Run({"full", "C:\\Data", "-ob.txt", "--no-progress", "--log=l.txt"}).Status,
              kExitWritten);
    EXPECT_NE(Writer.Files["a.txt"].find("Only *.txt Files!"), std::string::npos);
    EXPECT_EQ(Writer.Files["b.txt"].find("Only "), std::string::npos);
    EXPECT_TRUE(Writer.Files["l.txt"].starts_with("----C:\\Data\\----\r\n"));

    // A character device replaces nothing: the table and the log may both go to it.
    EXPECT_EQ(Run({"full", "C:\\Data", "--log", "/dev/null", "-o", "/dev/null"}).Status,
              kExitWritten);

    EXPECT_EQ(Run({"summary", "--help"}).Status, kExitWritten);
    EXPECT_TRUE(Standard.starts_with("Usage: brackenfell summary")) << Standard;
}

// Ctrl+C at any entry of either mode: status 130, neither table nor log written.
TEST_F(CommandTest, InterruptWritesNothing) {
    for (const char* mode : {"summary", "full"}) {
        for (int after : {0, 1, 3, 6}) {
            SCOPED_TRACE(std::string(mode) + " after " + std::to_string(after));
            Writer = MemoryWriter{};
            Standard.clear();
            InterruptAfter = after;
            std::vector<std::string> args = {mode, "C:\\Data", "-o", "out.txt"};
            if (std::string(mode) == "full") args.insert(args.end(), {"--log", "log.txt"});
            const CommandRun run = Run(args);
            EXPECT_EQ(run.Status, kExitInterrupted);
            EXPECT_TRUE(Writer.Files.empty());
            EXPECT_EQ(Writer.Open, 0);
            EXPECT_EQ(Standard, "");
            EXPECT_EQ(Volume.OpenSearchCount(), 0u);
        }
    }
}

}  // namespace
