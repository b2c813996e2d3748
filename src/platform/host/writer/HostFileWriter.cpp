#include "HostFileWriter.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "FileBytes.h"
#include "ReplacingFile.h"
#include "WriteTarget.h"
#include "platform/host/base/LinkWalk.h"
#include "platform/host/base/StandardDescriptors.h"

namespace {

constexpr const char* kReplacedMeanwhile = "The file was replaced while it was opened";

// A device, FIFO or socket the user named as a command's output: written as it comes.
class StreamFile : public PendingFile {
  public:
    StreamFile(FileBytes bytes, std::optional<FileIdentity> identity)
        : bytes_(std::move(bytes)), identity_(std::move(identity)) {}
    void Append(std::string_view bytes) override { bytes_.Append(bytes); }
    std::size_t ReadAt(std::uint64_t, std::span<char>) override { bytes_.Fail(ESPIPE); }
    void Commit() override {}
    std::optional<FileIdentity> Identity() const override { return identity_; }

  private:
    FileBytes bytes_;
    std::optional<FileIdentity> identity_;
};

// Bytes kept for later in a file that no folder shows.
class ScratchFile : public TemporaryFile {
  public:
    explicit ScratchFile(FileBytes bytes) : bytes_(std::move(bytes)) {}
    void Append(std::string_view bytes) override { bytes_.Append(bytes); }
    std::size_t ReadAt(std::uint64_t offset, std::span<char> into) override {
        return bytes_.ReadAt(offset, into);
    }

  private:
    FileBytes bytes_;
};

}  // namespace

HostFileWriter::HostFileWriter(HostFileCalls& calls) : calls_(calls) {}

HostFileCalls& HostFileWriter::RealCalls() {
    static HostFileCalls real;
    return real;
}

std::unique_ptr<PendingFile> HostFileWriter::Begin(const std::string& hostPath, FileTarget target) {
    WritePlace place = FindWritePlace(hostPath, target);
    const StandingFile standing = InspectWritePlace(calls_, place, target, hostPath);
    if (!standing.Stream) {
        return std::make_unique<ReplacingFile>(calls_, std::move(place), target, standing,
                                               hostPath);
    }
    if (IsClosedStandardDescriptor(place.OwnDescriptor)) {
        throw WriteError(hostPath, ClosedDescriptorText(place.OwnDescriptor));
    }
    UniqueFd fd;
    if (place.OwnDescriptor >= 0) {
        // The caller's own descriptor, shared: its offset, its mode of opening (> or >>).
        fd.Reset(::fcntl(place.OwnDescriptor, F_DUPFD_CLOEXEC, 0));
    } else {
        // Another process's descriptor opens anew, after what its file holds. A stream by its
        // own name opens as the one inspected or not at all: a link or another file put at
        // the name since (in a shared folder, by its owner) is not written through.
        const int how = place.Descriptor ? O_APPEND : O_NOFOLLOW;
        fd.Reset(calls_.OpenAt(place.Folder.Get(), place.Name.c_str(),
                               O_WRONLY | O_NOCTTY | O_CLOEXEC | how, 0));
        if (!fd.Valid() && errno == ELOOP) throw WriteError(hostPath, kReplacedMeanwhile);
    }
    if (!fd.Valid()) throw WriteError(hostPath, WriteFailureReason(errno));
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0) throw WriteError(hostPath, WriteFailureReason(errno));
    if (opened.st_dev != standing.Device || opened.st_ino != standing.Inode) {
        throw WriteError(hostPath, kReplacedMeanwhile);
    }
    return std::make_unique<StreamFile>(FileBytes(calls_, std::move(fd), hostPath),
                                        IdentityOf(place, standing, hostPath));
}

std::unique_ptr<TemporaryFile> HostFileWriter::Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folderPath = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    // Reached by the rule for links as a target's folder is: no other user's link leads there.
    const UniqueFd folder = LinkWalk(folderPath).Folder(AT_FDCWD, folderPath, true, false);
    std::string name;
    UniqueFd fd = OpenTemporary(calls_, folder.Get(), 0600, folderPath, name);
    // A named one goes at once: the open file keeps its bytes.
    if (!name.empty()) ::unlinkat(folder.Get(), name.c_str(), 0);
    return std::make_unique<ScratchFile>(FileBytes(calls_, std::move(fd), folderPath));
}
