#include "TableFormat.h"

#include "platform/TextLine.h"

namespace {

constexpr std::size_t kLogBufferBytes = std::size_t{1} << 20;

}  // namespace

void TableFormat::FlushLog() {
    if (log_ == nullptr || logBuffer_.empty()) return;
    log_->Append(logBuffer_);
    logBuffer_.clear();
}

void TableFormat::AddLogLine(std::string_view line) {
    if (log_ == nullptr) return;
    AppendTextLine(logBuffer_, line);
    if (logBuffer_.size() >= kLogBufferBytes) FlushLog();
}
