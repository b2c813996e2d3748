#include "HeldScanEvents.h"

#include <algorithm>

namespace {

// The last name of a file's path.
std::string_view LastName(std::string_view path) {
    const std::size_t cut = path.rfind('\\');
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::uint32_t Offset(std::size_t at) {
    return static_cast<std::uint32_t>(at);
}

}  // namespace

HeldScanEvents::Held& HeldScanEvents::Add(Kind what, std::string_view path) {
    if (events_.capacity() == 0) {
        // The room is taken whole, once: a vector that grows would hold its old room and its
        // new one at once. Its pages are the system's until written.
        events_.reserve(bytes_ / 4 * 3 / sizeof(Held));
        text_.reserve(bytes_ / 4);
    }
    const std::size_t most = std::min(path.size(), last_.size());
    const std::size_t shared =
        std::mismatch(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(most), last_.begin())
            .first -
        path.begin();
    text_.append(path.substr(shared));
    if (shared != last_.size() || shared != path.size()) last_.assign(path);
    Held& held = events_.emplace_back();
    held.What = what;
    held.Shared = Offset(shared);
    held.PathEnd = held.NameEnd = Offset(text_.size());
    return held;
}

void HeldScanEvents::Entered(std::string_view folder, std::uint64_t allocated, bool otherVolume) {
    Held& held = Add(Kind::Entered, folder);
    held.Flag = otherVolume;
    held.Usage.Allocated = allocated;
    ++open_;
}

void HeldScanEvents::File(std::string_view path, bool found, const TSearchRec& rec) {
    Held& held = Add(Kind::File, path);
    held.Flag = found;
    held.Time = rec.Time;
    held.Attr = rec.Attr;
    held.Size = rec.Size;
    held.Usage = rec.Usage;
    if (rec.Name != LastName(path)) {
        text_.append(rec.Name);
        held.NameEnd = Offset(text_.size());
    }
}

void HeldScanEvents::Left(bool complete) {
    // It has no path of its own: it takes the one before, which costs no text.
    Held& held = Add(Kind::Left, last_);
    held.Flag = complete;
    --open_;
}

bool HeldScanEvents::Full() const {
    return !events_.empty() &&
           (events_.size() == events_.capacity() || text_.capacity() - text_.size() < kPathRoom);
}

void HeldScanEvents::Unpack(const Held& held, std::string& path, TSearchRec& rec) const {
    const std::size_t begin = &held == events_.data() ? 0 : (&held - 1)->NameEnd;
    path.resize(held.Shared);
    path.append(text_, begin, held.PathEnd - begin);
    if (held.What != Kind::File) {
        rec.Usage.Allocated = held.Usage.Allocated;
        return;
    }
    if (held.NameEnd != held.PathEnd) {
        rec.Name.assign(text_, held.PathEnd, held.NameEnd - held.PathEnd);
    } else {
        rec.Name.assign(LastName(path));
    }
    rec.Time = held.Time;
    rec.Attr = held.Attr;
    rec.Size = held.Size;
    rec.Usage = held.Usage;
}

void HeldScanEvents::Clear() {
    // Given back whole: the next scan's events are another's memory.
    events_ = {};
    text_ = {};
    last_ = {};
    open_ = 0;
}
