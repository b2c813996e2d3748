#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/MemoryVolume.h"

namespace {

// Every name a search returns, in order; the search is closed afterwards.
std::vector<std::string> Names(MemoryVolume& volume, const std::string& spec,
                               std::int32_t mask = faAnyFile) {
    std::vector<std::string> names;
    TSearchRec rec;
    SearchScope scope(volume, rec);
    for (int code = volume.FindFirst(spec, mask, rec); code == kFindOk;
         code = volume.FindNext(rec)) {
        names.push_back(rec.Name);
    }
    return names;
}

using Names_ = std::vector<std::string>;

class MemoryVolumeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        volume.AddFile("C:\\Data\\zeta.txt", 10);
        volume.AddFolder("C:\\Data\\Sub");
        volume.AddEntry("C:\\Data\\hidden.txt", faArchive | faHidden, 1);
        volume.AddEntry("C:\\Data\\system.sys", faSysFile, 1);
        volume.AddEntry("C:\\Data\\LABEL", faVolumeID, 0);
        volume.AddEntry("C:\\Data\\odd", 0x2000 | faReadOnly, 3);
    }
    MemoryVolume volume;
};

TEST_F(MemoryVolumeTest, AppliesTheMaskRule) {
    EXPECT_EQ(Names(volume, "C:\\Data\\*.*", 63),
              (Names_{".", "..", "zeta.txt", "Sub", "hidden.txt", "system.sys", "LABEL", "odd"}));
    EXPECT_EQ(Names(volume, "C:\\Data\\*.*", 22),
              (Names_{".", "..", "zeta.txt", "Sub", "hidden.txt", "system.sys", "odd"}));
    EXPECT_EQ(Names(volume, "C:\\Data\\*.*", 0), (Names_{"zeta.txt", "odd"}));
}

TEST_F(MemoryVolumeTest, ListsDotsFirstButNotAtARoot) {
    EXPECT_EQ(Names(volume, "C:\\Data\\Sub\\*"), (Names_{".", ".."}));
    EXPECT_EQ(Names(volume, "C:\\*.*"), (Names_{"Data"}));
    TSearchRec rec;
    ASSERT_EQ(volume.FindFirst("C:\\Data\\*.*", faAnyFile, rec), kFindOk);
    EXPECT_EQ(rec.Attr, faDirectory);
    volume.FindClose(rec);
}

TEST_F(MemoryVolumeTest, CarriesWholeRecords) {
    volume.AddFile("C:\\big.iso", 5'000'000'000, faArchive | faReadOnly, 0x5A21'6C00);
    TSearchRec rec;
    ASSERT_EQ(volume.FindFirst("c:\\BIG.ISO", faAnyFile, rec), kFindOk);
    EXPECT_EQ(rec.Name, "big.iso");
    EXPECT_EQ(rec.Size, 5'000'000'000);
    EXPECT_EQ(rec.Attr, faArchive | faReadOnly);
    EXPECT_EQ(rec.Time, 0x5A21'6C00);
    EXPECT_EQ(volume.FindNext(rec), kErrorNoMoreFiles);
    volume.FindClose(rec);
    EXPECT_EQ(volume.FileSize("C:\\big.iso"), 5'000'000'000);
}

TEST_F(MemoryVolumeTest, TellsMissingUnreadableAndEmptyApart) {
    volume.AddFolder("C:\\Locked");
    volume.AddFile("C:\\Locked\\inside", 1);
    volume.SetUnreadable("C:\\Locked");
    volume.AddFolder("C:\\Odd");
    volume.SetUnreadable("C:\\Odd", kErrorIoDevice);
    const struct {
        const char* Spec;
        int Code;
    } cases[] = {
        {"C:\\Locked\\*.*", kErrorAccessDenied},  {"C:\\Odd\\*.*", kErrorIoDevice},
        {"C:\\Data\\*.doc", kErrorFileNotFound},  {"C:\\Data\\", kErrorFileNotFound},
        {"C:\\Missing\\*.*", kErrorPathNotFound}, {"C:\\Data\\zeta.txt\\*.*", kErrorPathNotFound},
        {"Q:\\*.*", kErrorPathNotFound},
    };
    for (const auto& c : cases) {
        TSearchRec rec;
        EXPECT_EQ(volume.FindFirst(c.Spec, faAnyFile, rec), c.Code) << c.Spec;
        EXPECT_EQ(rec.Handle, kNoSearch) << c.Spec;
    }
    EXPECT_EQ(volume.OpenSearchCount(), 0u);
}

TEST_F(MemoryVolumeTest, LinksAndMountPointsAreNotEntered) {
    volume.AddEntry("C:\\mnt", faDirectory | faReparsePoint, 0);
    volume.AddEntry("C:\\link", faArchive | faReparsePoint, 12);
    EXPECT_EQ(Names(volume, "C:\\*", faAnyFile), (Names_{"Data", "mnt", "link"}));
    TSearchRec rec;
    EXPECT_EQ(volume.FindFirst("C:\\mnt\\*.*", faAnyFile, rec), kErrorNotSameDevice);
    EXPECT_EQ(volume.FindFirst("C:\\link\\*.*", faAnyFile, rec), kErrorNotSameDevice);
}

TEST_F(MemoryVolumeTest, LooksUpExactNameFirst) {
    volume.AddFile("C:\\Data\\Makefile", 1);
    volume.AddFile("C:\\Data\\makefile", 2);
    EXPECT_EQ(volume.FileSize("C:\\Data\\makefile"), 2);
    EXPECT_EQ(volume.FileSize("C:\\Data\\Makefile"), 1);
    EXPECT_EQ(volume.FileSize("C:\\Data\\MAKEFILE"), 1);
    EXPECT_EQ(Names(volume, "C:\\data\\make*"), (Names_{"Makefile", "makefile"}));
    EXPECT_EQ(Names(volume, "c:\\DATA\\MAKEFILE"), (Names_{"Makefile"}));
}

TEST_F(MemoryVolumeTest, FailedLookupsStillList) {
    volume.FailLookups("C:\\Data\\zeta.txt");
    TSearchRec rec;
    EXPECT_EQ(volume.FindFirst("C:\\Data\\zeta.txt", faAnyFile, rec), kErrorFileNotFound);
    EXPECT_EQ(Names(volume, "C:\\Data\\z*"), (Names_{"zeta.txt"}));
}

TEST_F(MemoryVolumeTest, TracksOpenSearchesAndLogsThem) {
    TSearchRec first;
    TSearchRec second;
    ASSERT_EQ(volume.FindFirst("C:\\Data\\*.*", faAnyFile, first), kFindOk);
    ASSERT_EQ(volume.FindFirst("C:\\*.*", faAnyFile, second), kFindOk);
    EXPECT_NE(first.Handle, second.Handle);
    EXPECT_EQ(volume.OpenSearchCount(), 2u);
    volume.FindClose(first);
    volume.FindClose(first);  // harmless a second time
    EXPECT_EQ(volume.FindNext(first), kErrorNoMoreFiles);
    EXPECT_EQ(volume.FindNext(second), kErrorNoMoreFiles);  // the root held one entry
    EXPECT_EQ(volume.OpenSearchCount(), 1u);
    volume.FindClose(second);
    EXPECT_EQ(volume.OpenSearchCount(), 0u);
    EXPECT_EQ(volume.SearchLog(), (Names_{"C:\\Data\\*.*", "C:\\*.*"}));
    volume.ClearSearchLog();
    EXPECT_TRUE(volume.SearchLog().empty());
}

TEST_F(MemoryVolumeTest, KeepsWorkingFolderPerDrive) {
    volume.AddDrive('d', DiskSpace{1, 4096, 10, 20});
    volume.AddFolder("D:\\Work");
    EXPECT_EQ(volume.CurrentDirectory(), "C:\\");
    EXPECT_EQ(volume.SetCurrentDirectory("data"), kFindOk);
    EXPECT_EQ(volume.CurrentDirectory(), "C:\\Data");
    EXPECT_EQ(volume.SetCurrentDirectory("D:\\Work"), kFindOk);
    EXPECT_EQ(volume.CurrentDirectory(), "D:\\Work");
    EXPECT_EQ(volume.DriveDirectory('c'), "C:\\Data");
    EXPECT_EQ(Names(volume, "c:sub\\*"), (Names_{".", ".."}));
    EXPECT_EQ(volume.SetCurrentDirectory("C:"), kFindOk);
    EXPECT_EQ(volume.CurrentDirectory(), "C:\\Data");
    EXPECT_EQ(volume.SetCurrentDirectory("\\Nowhere"), kErrorPathNotFound);
    EXPECT_EQ(volume.SetCurrentDirectory("C:\\Data\\zeta.txt"), kErrorPathNotFound);
    EXPECT_EQ(volume.CurrentDirectory(), "C:\\Data");
}

TEST_F(MemoryVolumeTest, ReportsDrivesAndTheirSpace) {
    volume.AddDrive('e', DiskSpace{1, 4096, 10, 20});
    volume.AddDrive('d', DiskSpace{});
    volume.SetSpaceQueryFails('d');
    volume.SetDriveNotReady('e');
    const auto drives = volume.Drives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(std::string({drives[0].Letter, drives[1].Letter, drives[2].Letter}), "cde");
    EXPECT_EQ(drives[0].Root, "/");

    DiskSpace space;
    EXPECT_TRUE(volume.GetDiskFreeSpace("c:\\", space));
    EXPECT_EQ(space.BytesPerSector, 512u);
    EXPECT_FALSE(volume.GetDiskFreeSpace("d:\\", space));
    EXPECT_EQ(space.TotalClusters, 0u);
    EXPECT_FALSE(volume.GetDiskFreeSpace("e:\\", space));

    TSearchRec rec;
    EXPECT_EQ(volume.FindFirst("E:\\*.*", faAnyFile, rec), kErrorNotReady);
    EXPECT_EQ(volume.SetCurrentDirectory("E:\\"), kErrorNotReady);
}

TEST_F(MemoryVolumeTest, RemovesWholeSubTrees) {
    volume.AddFile("C:\\Data\\Sub\\deep\\f", 1);
    volume.Remove("C:\\data\\SUB");
    EXPECT_FALSE(volume.Exists("C:\\Data\\Sub\\deep\\f"));
    EXPECT_FALSE(volume.Exists("C:\\Data\\Sub"));
    EXPECT_TRUE(volume.Exists("C:\\Data\\zeta.txt"));
    EXPECT_THROW(volume.Remove("C:\\Data\\Sub"), std::invalid_argument);
    EXPECT_THROW(volume.AddFile("C:\\Data\\zeta.txt", 1), std::invalid_argument);
    EXPECT_THROW(volume.AddFile("C:\\Data\\zeta.txt\\x", 1), std::invalid_argument);
}

}  // namespace
