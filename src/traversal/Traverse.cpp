#include "Traverse.h"

#include <cstddef>
#include <vector>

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

// The open searches of one walk, the innermost last, each with the length of its folder's
// path; every one is closed, the innermost first, on each way out of the walk.
class TFtw::OpenSearches {
  public:
    struct Search {
        TSearchRec Rec;  // its current entry, the next one to hand over
        std::size_t DirLength = 0;
    };

    explicit OpenSearches(FileSystem& fs) : fs_(fs) {}
    ~OpenSearches() {
        while (!searches_.empty()) CloseInnermost();
    }
    OpenSearches(const OpenSearches&) = delete;
    OpenSearches& operator=(const OpenSearches&) = delete;

    bool Empty() const { return searches_.empty(); }
    Search& Innermost() { return searches_.back(); }
    void Add(const TSearchRec& rec, std::size_t dirLength) {
        searches_.push_back({rec, dirLength});
    }
    // Moves to the next entry to hand over: the innermost search's next, or, where a search
    // has none left, that of the search around it.
    void Advance() {
        while (!searches_.empty() && fs_.FindNext(searches_.back().Rec) != kFindOk) {
            CloseInnermost();
        }
    }
    void CloseInnermost() {
        fs_.FindClose(searches_.back().Rec);
        searches_.pop_back();
    }

  private:
    FileSystem& fs_;
    std::vector<Search> searches_;
};

void TFtw::WalkDirectory(std::string Dir, std::int32_t Mask, const TOnProcess_File& Callback,
                         bool Recursive) {
    // One path that grows by a name on the way down and shrinks on the way up, and a stack of
    // the open searches in place of recursion: no depth of folders exhausts the thread's
    // stack, and no level holds a path of its own.
    OpenSearches open(fs_);
    BeginFolder(Dir, Mask, open);
    while (!open.Empty()) {
        OpenSearches::Search& search = open.Innermost();
        Dir.resize(search.DirLength);
        bool goOn = false;
        {
            // The callback gets a copy of the record, never the search's own.
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
            const TSearchRec info = search.Rec;
            goOn = Callback(Dir, info);
        }
        // Only this folder's listing ends: the walk goes on with the next entry around it.
        if (!goOn) {
            open.CloseInnermost();
            open.Advance();
            continue;
        }
        const TSearchRec& rec = search.Rec;
        if (Recursive && (rec.Attr & faDirectory) != 0 && rec.Name != "." && rec.Name != "..") {
            Dir.append("\\").append(rec.Name);
            if (BeginFolder(Dir, Mask, open)) continue;  // its first entry comes next
        }
        open.Advance();
    }
}

bool TFtw::BeginFolder(std::string& Dir, std::int32_t Mask, OpenSearches& open) {
    if (Dir.ends_with('\\')) Dir.pop_back();
    // The pattern is read at every folder: a walk started from the callback may change it.
    const std::size_t dirLength = Dir.size();
    Dir += FSearchPattern;
    TSearchRec rec;
    const int found = fs_.FindFirst(Dir, Mask, rec, SearchDetail::Full);
    Dir.resize(dirLength);
    if (found != kFindOk) return false;
    open.Add(rec, dirLength);
    return true;
}
