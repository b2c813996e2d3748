#include "FullMode.h"

#include "BenchWindow.h"

Totals FullTree(FileSystem& fs, const std::string& start) {
    BenchWindow window(fs, start);
    window.Click("Folder_check");
    window.Click("Check_Log");
    window.Click("BtnGo");
    const TMain_Form& form = window.Form();
    return {static_cast<std::uint64_t>(form.FolderCount),
            static_cast<std::uint64_t>(form.FileCount), form.TotalBytes};
}
