// A fresh folder under /tmp for tests that need the host's file system, removed with all it
// holds when the object goes; helpers make entries in it by raw host bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's absolute host path, without a trailing "/".
    const std::string& Path() const { return path_; }
    // `relative` is a host path below the folder; the parent folders must exist.
    std::string Make(const std::string& relative) const { return path_ + "/" + relative; }
    void AddFolder(const std::string& relative) const;
    // A sparse file of `size` bytes.
    void AddFile(const std::string& relative, std::int64_t size = 0) const;
    void AddLink(const std::string& relative, const std::string& target) const;
    // A file whose `size` bytes are all written, so that blocks hold them.
    void AddWrittenFile(const std::string& relative, std::size_t size) const;
    // A second name `relative` of the file `existing`, both below the folder.
    void AddHardLink(const std::string& relative, const std::string& existing) const;

  private:
    std::string path_;
};
