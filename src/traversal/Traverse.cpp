#include "Traverse.h"

#include "platform/FileSystem.h"
#include "platform/FindError.h"

TFtw::TFtw(FileSystem& fs) : fs_(fs) {}

bool TFtw::Walk() {
    if (!OnProcessFile) {
        throw EFtwException("TFtw : OnProcessFile function has not been assigned");
    }
    if (Filter.empty()) {
        FSearchPattern = "\\*.*";
    } else {
        FSearchPattern = Filter.starts_with('\\') ? Filter : "\\" + Filter;
    }
    // The walk keeps these four as they are now, whatever the callback changes.
    const TOnProcess_File callback = OnProcessFile;
    WalkDirectory(StartPath, Attributes, callback, Recursive);
    return true;
}

void TFtw::WalkDirectory(std::string Dir, std::int32_t Mask, const TOnProcess_File& Callback,
                         bool Recursive) {
    if (Dir.ends_with('\\')) Dir.pop_back();
    // The pattern is read at every folder: a walk started from the callback may change it.
    TSearchRec rec;
    if (fs_.FindFirst(Dir + FSearchPattern, Mask, rec, SearchDetail::Full) != kFindOk) return;
    const SearchScope search(fs_, rec);
    do {
        bool goOn = false;
        {
            // The callback gets a copy of the record, never the search's own.
            const TSearchRec info = rec;  // NOLINT(performance-unnecessary-copy-initialization)
            goOn = Callback(Dir, info);
        }
        if (!goOn) return;
        if (Recursive && (rec.Attr & faDirectory) != 0 && rec.Name != "." && rec.Name != "..") {
            WalkDirectory(Dir + "\\" + rec.Name, Mask, Callback, Recursive);
        }
    } while (fs_.FindNext(rec) == kFindOk);
}
