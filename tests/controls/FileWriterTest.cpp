#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "controls/FileWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "FileWriterTest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    SaveFileWriter writer_;
};

TEST_F(FileWriterTest, WritesAndReplacesByteForByte) {
    const fs::path path = dir_ / "results.txt";
    const std::string bytes = "line\r\n \n\r \r\n\0\xFF\xEF\x83\xBF end\r\n"s;
    writer_.WriteWhole(path.string(), bytes);
    EXPECT_EQ(ReadAll(path), bytes);

    writer_.WriteWhole(path.string(), "short\r\n");
    EXPECT_EQ(ReadAll(path), "short\r\n");
    writer_.WriteWhole(path.string(), "");
    EXPECT_EQ(ReadAll(path), "");

    const std::string_view pieces[] = {"one\r\n", "", "two\r\nthree\r\n"};
    writer_.WriteWhole(path.string(), pieces);
    EXPECT_EQ(ReadAll(path), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(FileWriterTest, FailureNamesThePathAndTouchesNothing) {
    std::ofstream(dir_ / "kept.txt", std::ios::binary) << "old";
    fs::create_directory(dir_ / "folder");
    const fs::path failing[] = {dir_ / "missing" / "x.txt", dir_ / "folder",
                                dir_ / "kept.txt" / "x.txt"};
    for (const fs::path& path : failing) {
        try {
            writer_.WriteWhole(path.string(), "new");
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Cannot write the file " + path.string() + ": "),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(ReadAll(dir_ / "kept.txt"), "old");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

}  // namespace
