#include "WindowModes.h"

#include "FullMode.h"
#include "SummaryMode.h"

__attribute__((visibility("default"))) void ScanbenchSummary(FileSystem& fs,
                                                             const std::string& start,
                                                             Totals& totals) {
    totals = Summary(fs, start);
}

__attribute__((visibility("default"))) void ScanbenchFullTree(FileSystem& fs,
                                                              const std::string& start,
                                                              Totals& totals) {
    totals = FullTree(fs, start);
}
