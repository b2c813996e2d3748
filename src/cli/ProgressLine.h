// The progress line of a report command on a terminal: folders, files and size so far and the
// folder being read, rewritten in place at most ten times a second; on a drive root also the
// share of the volume's used inodes seen so far, which never goes back and reads 100 only
// once the scan is over.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ReportRun.h"
#include "report/ByteTotal.h"
#include "report/NumberText.h"

// Where the line goes: standard error when it is a terminal.
class ProgressTerminal {
  public:
    virtual ~ProgressTerminal() = default;
    // The width of the terminal in columns.
    virtual int Columns() = 0;
    virtual void Write(std::string_view text) = 0;
};

class ProgressLine {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    ProgressLine(ProgressTerminal& terminal, Separators separators,
                 Clock clock = std::chrono::steady_clock::now);

    // The scan begins; `usedInodes` is the volume's count when the folder is a drive root and
    // the file system reports one.
    void Begin(std::optional<std::uint64_t> usedInodes);
    void Update(const ScanFigures& figures);
    // The scan is over. With `clear` (the table comes next on the same terminal) the line goes;
    // otherwise it stays with the last figures, at 100 when the share is known, and a line end.
    void Finish(bool clear);
    // The scan was stopped, or a message comes: the line goes, the next update shows it again.
    void Clear();

    // The percentage shown last; nothing when the share is unknown.
    std::optional<int> Percent() const;

  private:
    void Show(bool complete);

    ProgressTerminal& terminal_;
    Separators separators_;
    Clock clock_;
    std::optional<std::uint64_t> usedInodes_;
    std::chrono::steady_clock::time_point lastShown_{};
    bool shownOnce_ = false;
    int percent_ = 0;
    std::int64_t folders_ = 0;
    std::int64_t files_ = 0;
    ByteTotal bytes_;
    std::string folder_;
    unsigned updates_ = 0;
};

// `text` shortened from the left with "…" to at most `columns` characters.
std::string ShortenFromLeft(std::string_view text, int columns);
