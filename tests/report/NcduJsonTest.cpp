#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NameCodec.h"
#include "report/NcduJson.h"

namespace {

TSearchRec File(const std::string& name, std::int64_t size, std::int32_t attr = faArchive,
                const FileUsage& usage = {}) {
    TSearchRec rec;
    rec.Name = name;
    rec.Size = size;
    rec.Attr = attr;
    rec.Usage = usage;
    return rec;
}

class NcduJsonTest : public ::testing::Test {
  protected:
    NcduJsonWriter Writer(bool fileIdentities) {
        return NcduJsonWriter([this](std::string_view text) { pieces_.emplace_back(text); },
                              fileIdentities);
    }
    std::string Text() const {
        std::string text;
        for (const std::string& piece : pieces_) text += piece;
        return text;
    }

    std::vector<std::string> pieces_;
};

// Folders open before their entries and close after them, those still open at the end; marks go
// into the folder's own object, once; sizes of zero are left out; links and devices are not
// regular.
TEST_F(NcduJsonTest, TreeOfFoldersAndFiles) {
    NcduJsonWriter writer = Writer(false);
    writer.Begin("/srv/data", 1798737250);
    writer.File(File("top", 3, faArchive, {4096, 7, 1, 1}));
    writer.OpenFolder("empty");
    writer.CloseFolder();
    writer.OpenFolder("locked");
    writer.MarkUnreadable();
    writer.CloseFolder();
    writer.OpenFolder("mnt");
    writer.MarkOtherVolume();
    writer.MarkOtherVolume();
    writer.CloseFolder();
    writer.OpenFolder("sub");
    writer.File(File("link", 5, faArchive | faReparsePoint));
    writer.File(File("fifo", 0, faSysFile));
    writer.File(File("sparse", 1 << 20));
    writer.OpenFolder("deeper");
    writer.Finish();
    EXPECT_EQ(Text(),
              "[1,2,{\"progname\":\"brackenfell\",\"timestamp\":1798737250},\n"
              "[{\"name\":\"/srv/data\"},\n"
              "{\"name\":\"top\",\"asize\":3,\"dsize\":4096},\n"
              "[{\"name\":\"empty\"}],\n"
              "[{\"name\":\"locked\",\"read_error\":true}],\n"
              "[{\"name\":\"mnt\",\"excluded\":\"otherfs\"}],\n"
              "[{\"name\":\"sub\"},\n"
              "{\"name\":\"link\",\"asize\":5,\"notreg\":true},\n"
              "{\"name\":\"fifo\",\"notreg\":true},\n"
              "{\"name\":\"sparse\",\"asize\":1048576},\n"
              "[{\"name\":\"deeper\"}]]]]\n");
}

// Quotes, backslashes, control characters and DEL are escaped; a name's host bytes are written as
// they are, those outside UTF-8 too; the scanned folder is named by its host path.
TEST_F(NcduJsonTest, NamesAreTheHostBytes) {
    NcduJsonWriter writer = Writer(false);
    writer.Begin("/tmp/a\"b", 0);
    writer.File(File(DecodeName("q\"\\\n\x7f"), 0));
    writer.File(File(DecodeName("n\xe9"), 0));
    writer.File(File(DecodeName("a:b*"), 0));
    writer.File(File("\xc3\xa9t\xc3\xa9", 0));
    writer.Finish();
    EXPECT_EQ(Text(),
              "[1,2,{\"progname\":\"brackenfell\",\"timestamp\":0},\n"
              "[{\"name\":\"/tmp/a\\\"b\"},\n"
              "{\"name\":\"q\\\"\\\\\\u000a\\u007f\"},\n"
              "{\"name\":\"n\xe9\"},\n"
              "{\"name\":\"a:b*\"},\n"
              "{\"name\":\"\xc3\xa9t\xc3\xa9\"}]]\n");
}

// Identities only when asked, and only for a file of several names; a folder given by its
// tree's sizes carries them, and a mark after them.
TEST_F(NcduJsonTest, IdentitiesAndSummedFolders) {
    for (const bool identities : {false, true}) {
        SCOPED_TRACE(identities);
        pieces_.clear();
        NcduJsonWriter writer = Writer(identities);
        writer.Begin("/", 5);
        writer.File(File("one", 1, faArchive, {512, 10, 3, 1}));
        writer.File(File("two", 2, faArchive, {512, 11, 3, 2}));
        writer.OpenFolder("tree");
        writer.FolderSizes(ByteTotal(std::int64_t{1} << 40), ByteTotal(8192));
        writer.MarkUnreadable();
        writer.CloseFolder();
        writer.CloseFolder();
        writer.Finish();
        const std::string two = identities ? "{\"name\":\"two\",\"asize\":2,\"dsize\":512,"
                                             "\"ino\":11,\"nlink\":2,\"hlnkc\":true},\n"
                                           : "{\"name\":\"two\",\"asize\":2,\"dsize\":512},\n";
        EXPECT_EQ(Text(),
                  "[1,2,{\"progname\":\"brackenfell\",\"timestamp\":5},\n"
                  "[{\"name\":\"/\"},\n"
                  "{\"name\":\"one\",\"asize\":1,\"dsize\":512},\n" +
                      two +
                      "[{\"name\":\"tree\",\"asize\":1099511627776,\"dsize\":8192,\"read_error\":"
                      "true}]]]\n");
    }
}

// An inode number with its top bit set (overlayfs puts its layer there) is written as it is;
// sizes past 2^63 - 1, which ncdu does not read, as 2^63 - 1.
TEST_F(NcduJsonTest, LargeNumbersAsNcduReadsThem) {
    constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
    NcduJsonWriter writer = Writer(true);
    writer.Begin("/", 0);
    writer.File(File("f", 1, faArchive, {kTopBit, kTopBit + 5, 3, 2}));
    writer.OpenFolder("tree");
    writer.FolderSizes(ByteTotal(kTopBit) += ByteTotal(kTopBit), ByteTotal(kTopBit));
    writer.Finish();
    EXPECT_EQ(Text(),
              "[1,2,{\"progname\":\"brackenfell\",\"timestamp\":0},\n"
              "[{\"name\":\"/\"},\n"
              "{\"name\":\"f\",\"asize\":1,\"dsize\":9223372036854775807,"
              "\"ino\":9223372036854775813,\"nlink\":2,\"hlnkc\":true},\n"
              "[{\"name\":\"tree\",\"asize\":9223372036854775807,"
              "\"dsize\":9223372036854775807}]]]\n");
}

// The text is handed on in pieces of about a megabyte while the scan goes, not at its end.
TEST_F(NcduJsonTest, HandsOnTheTextAsItGrows) {
    NcduJsonWriter writer = Writer(false);
    writer.Begin("/", 0);
    const std::string name(1000, 'n');
    for (int i = 0; i < 3000; ++i) writer.File(File(name, 1));
    ASSERT_EQ(pieces_.size(), 2U);
    for (const std::string& piece : pieces_) {
        EXPECT_GE(piece.size(), std::size_t{1} << 20);
        EXPECT_LT(piece.size(), (std::size_t{1} << 20) + 2000);
    }
    writer.Finish();
    EXPECT_EQ(pieces_.size(), 3U);
    EXPECT_TRUE(Text().ends_with("\"asize\":1}]]\n"));
}

}  // namespace
