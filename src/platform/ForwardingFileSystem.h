// A file system that hands every call to another one: the base of those that watch or change
// a few calls of it and leave the rest as they are. An ordered search is the exception: it
// would pass by a derived class's FindFirst, so it is handed on only by a class that says so.
#pragma once

#include "FileSystem.h"

class ForwardingFileSystem : public FileSystem {
  public:
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

    int FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                  SearchDetail detail = SearchDetail::Full) override {
        return inner_.FindFirst(spec, attr, rec, detail);
    }
    int FindNext(TSearchRec& rec) override { return inner_.FindNext(rec); }
    void FindClose(TSearchRec& rec) override { inner_.FindClose(rec); }
    void Idle(bool scanGoesOn) override { inner_.Idle(scanGoesOn); }
    std::unique_ptr<FolderCount> StartCountFolders(const std::string& folder,
                                                   const NameCollator& collator) override {
        return inner_.StartCountFolders(folder, collator);
    }

    std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
    int SetCurrentDirectory(const std::string& path) override {
        return inner_.SetCurrentDirectory(path);
    }
    std::string DriveDirectory(char letter) override { return inner_.DriveDirectory(letter); }

    std::vector<DriveInfo> Drives() override { return inner_.Drives(); }
    std::optional<char> DriveRootedAt(const std::string& folder) override {
        return inner_.DriveRootedAt(folder);
    }
    bool GetDiskFreeSpace(const std::string& root, DiskSpace& space) override {
        return inner_.GetDiskFreeSpace(root, space);
    }

    std::string ResultsFolder() override { return inner_.ResultsFolder(); }
    std::string HostPath(const std::string& path) override { return inner_.HostPath(path); }
    std::string DrivePathOf(const std::string& hostPath) override {
        return inner_.DrivePathOf(hostPath);
    }

  protected:
    FileSystem& Inner() const { return inner_; }

  private:
    FileSystem& inner_;
};
