// The command's texts on this host: standard output, and files named relative to the folder
// the command was started in. A regular or missing file is written beside its name and renamed
// over it, so it is replaced whole or not at all; a device, FIFO or socket is written directly.
#pragma once

#include "cli/Command.h"
#include "platform/host/UniqueFd.h"

class HostOutput : public ReportOutput {
  public:
    // Holds the working folder of now, which the scan changes.
    HostOutput();

    void WriteFile(const std::string& path, std::string_view text) override;
    void WriteStandardOutput(std::string_view text) override;

  private:
    UniqueFd startFolder_;
};
