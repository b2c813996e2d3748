// The writer of files on the host: a temporary file beside the target, written, synced and
// renamed over it; links at the name handled as the target asks; read-only and unwritable
// files refused, also for root. It needs no window, so a command can write through it too.
#pragma once

#ifndef BRACKENFELL_HOST_WRITER
#error "a header of the host's writer room: only what links platform_host_writer may include it"
#endif

#include <memory>
#include <string>

#include "HostFileCalls.h"
#include "platform/FileWriter.h"

class HostFileWriter : public FileWriter {
  public:
    // `calls` outlives the writer; tests give calls that fail.
    explicit HostFileWriter(HostFileCalls& calls = RealCalls());

    std::unique_ptr<PendingFile> Begin(const std::string& hostPath, FileTarget target) override;
    // In $TMPDIR, or /tmp.
    std::unique_ptr<TemporaryFile> Scratch() override;

  private:
    static HostFileCalls& RealCalls();

    HostFileCalls& calls_;
};
