// A pending file of the host's writer: a temporary file in the target's own folder that is
// renamed over the target's name at Commit, after it has been synced and given the mode, owner
// and group of the file it replaces (at Prepare). Released uncommitted, it leaves nothing behind.
#pragma once

#ifndef BRACKENFELL_HOST_WRITER
#error "a header of the host's writer room: only what links platform_host_writer may include it"
#endif

#include <string>

#include "FileBytes.h"
#include "WriteTarget.h"
#include "platform/FileWriter.h"

class ReplacingFile : public PendingFile {
  public:
    // `place` has been inspected: `standing` is what stood at it then.
    ReplacingFile(HostFileCalls& calls, WritePlace place, FileTarget target,
                  const StandingFile& standing, const std::string& hostPath);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Append(std::string_view bytes) override { bytes_.Append(bytes); }
    std::size_t ReadAt(std::uint64_t offset, std::span<char> into) override {
        return bytes_.ReadAt(offset, into);
    }
    void Prepare() override;
    void Commit() override;
    std::optional<FileIdentity> Identity() const override { return identity_; }

  private:
    // Gives the unnamed temporary file the name tempName_ in the target's folder.
    void LinkTemporary();
    void TakeOwnerAndMode(const StandingFile& standing);

    HostFileCalls& calls_;
    WritePlace place_;
    FileTarget target_;
    std::string tempName_;  // the temporary file's name in the folder, while it has one
    FileBytes bytes_;
    std::optional<FileIdentity> identity_;
    bool prepared_ = false;
    bool committed_ = false;
};
