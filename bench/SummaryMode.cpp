#include "SummaryMode.h"

#include "BenchWindow.h"
#include "controls/StringGrid.h"

Totals Summary(FileSystem& fs, const std::string& start) {
    BenchWindow window(fs, start);
    window.Click("BtnGo");
    const TMain_Form& form = window.Form();
    // The start, its direct sub-folders (one named row each) and the folders inside them.
    Totals totals{1 + static_cast<std::uint64_t>(form.SummaryFolders)};
    const StringGrid& grid = window.Child<StringGrid>("StringGrid1");
    for (int row = 2; row < grid.RowCount(); ++row) {
        if (!grid.Cell(0, row).empty()) ++totals.Folders;
    }
    totals.Files = static_cast<std::uint64_t>(form.SummaryFiles);
    totals.Bytes = form.SummaryBytes;
    return totals;
}
