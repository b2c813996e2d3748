#include "HostFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "HostFacts.h"
#include "platform/FindError.h"
#include "platform/NameCodec.h"
#include "platform/NameMatch.h"
#include "platform/host/base/ProgramFolder.h"
#include "platform/host/base/RealFolderPath.h"
#include "platform/host/base/ResultsFolder.h"

namespace {

std::size_t LetterIndex(char letter) {
    return static_cast<std::size_t>(letter - 'a');
}

char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for "X:\a\b" whose names from `from` on hold no empty, "." or ".." step: the chain
// takes it as it is.
bool IsPlainAbsolute(std::string_view path, std::size_t from) {
    if (!IsAbsoluteDrivePath(path)) return false;
    for (std::size_t at = from; at < path.size();) {
        const std::size_t end = std::min(path.find('\\', at), path.size());
        const std::string_view step = path.substr(at, end - at);
        if (step.empty() || step == "." || step == "..") return false;
        at = end + 1;
        if (end + 1 == path.size()) return false;  // a trailing separator
    }
    return true;
}

// The process's working folder as a drive path: C:\ when it lies on no drive.
DrivePath StartingFolder(const MountTable& mounts) {
    const std::optional<std::string> here = RealFolderPath("");
    if (!here) return DrivePath{'c', {}};
    return mounts.DrivePathOf(*here).value_or(DrivePath{'c', {}});
}

constexpr std::string_view kDots[] = {".", ".."};

// The file system's count on threads; without one, of a folder that counts alone.
class ThreadedFolderCount : public FolderCount {
  public:
    explicit ThreadedFolderCount(std::unique_ptr<ParallelFolderCount> count)
        : count_(std::move(count)) {}
    bool InBackground() const override { return count_ && count_->Threads() > 0; }
    bool Over() const override { return !count_ || count_->Over(); }
    std::size_t Found() const override { return count_ ? count_->Found() : 1; }
    bool Finish(const std::function<bool(std::size_t counted)>& waiting,
                CountedFolder& counted) override {
        counted = CountedFolder{};
        // A tree deeper than the count bears is walked by the caller, which bears any depth.
        return !count_ || count_->Finish(waiting, counted) != ParallelFolderCount::Result::TooDeep;
    }

  private:
    std::unique_ptr<ParallelFolderCount> count_;
};

}  // namespace

HostFileSystem::HostFileSystem(MountTable mounts, bool useOpenat2, ReuseRule rule,
                               ReadAhead::Workers threads, ReadAhead::ThreadStarter startThread)
    : mounts_(std::move(mounts)),
      chain_(useOpenat2),
      cache_(std::make_shared<FolderCache>(std::move(rule))),
      countedNames_(threads.Base == 0 ? nullptr
                                      : std::make_shared<CountedNames>(ReadAhead::kMostNamedBytes)),
      readAhead_(cache_, mounts_,
                 [&] {
                     ReadAhead::Settings settings;
                     settings.Threads = threads;
                     settings.UseOpenat2 = useOpenat2;
                     settings.StartThread = startThread;
                     settings.Named = countedNames_;
                     return settings;
                 }()),
      countSettings_{threads.Base, useOpenat2},
      lister_(mounts_),
      working_(StartingFolder(mounts_)) {
    countSettings_.StartThread = std::move(startThread);
    countSettings_.KeepNames = countedNames_;
    countSettings_.Rule = cache_->Rule();
}

HostFileSystem::~HostFileSystem() = default;

DrivePath HostFileSystem::RememberedFolder(char letter) const {
    if (letter == working_.Drive) return working_;
    const auto& remembered = remembered_[LetterIndex(letter)];
    return remembered ? *remembered : DrivePath{letter, {}};
}

std::optional<DrivePath> HostFileSystem::Resolve(std::string_view path) const {
    return ResolveDrivePath(path, working_, [&](char letter) { return RememberedFolder(letter); });
}

bool HostFileSystem::ChainPath(std::string_view path, std::string& text) const {
    // A walk names every folder by its whole absolute path: that text is taken as it is,
    // without splitting it into names, and only the part past the folders the chain holds
    // is checked, since the rest would cost the depth on every search.
    if (path.size() > 3 && path.ends_with('\\')) path.remove_suffix(1);
    if (path.size() == 3 && IsAbsoluteDrivePath(path)) {
        text = {UpperLetter(path[0]), ':', '\\'};
        return true;
    }
    std::size_t from = 3;
    const std::string_view held = chain_.Empty() ? std::string_view() : chain_.AskedPath();
    if (held.size() > 3 && path.size() >= held.size() && UpperLetter(path[0]) == held[0] &&
        path.substr(1, held.size() - 1) == held.substr(1) &&
        (path.size() == held.size() || path[held.size()] == '\\')) {
        from = held.size() + 1;
    }
    if (IsPlainAbsolute(path, from)) {
        text.assign(path);
        text[0] = UpperLetter(text[0]);
        return true;
    }
    const std::optional<DrivePath> resolved = Resolve(path);
    if (!resolved) return false;
    text = FormatDrivePath(*resolved);
    return true;
}

const DriveRoot* HostFileSystem::Root(char letter) {
    const DriveInfo* drive = mounts_.Drive(letter);
    if (drive == nullptr) return nullptr;
    auto& root = roots_[LetterIndex(letter)];
    if (!root) {
        UniqueFd fd(::open(drive->Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct statx st {};
        if (!fd.Valid() || ::statx(fd.Get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0) {
            return nullptr;
        }
        root = DriveRoot{std::move(fd), VolumeOf(st), drive->Root};
    }
    return &*root;
}

std::optional<std::string> HostFileSystem::FindIgnoringCase(int fd, std::string_view name) {
    // From the folder's listing as it stands: read once, however many names are missing.
    FolderState now;
    if (!StatFolder(fd, now)) return std::nullopt;
    SharedListing listing = cache_->AsItStood(now.Id);
    if (!listing) listing = ReadNames(fd, now);
    if (!listing) return std::nullopt;
    const std::size_t found = listing->Find(name);
    if (found == FolderListing::kNone) return std::nullopt;
    return EncodeName(listing->Entries.Name(found));
}

SharedListing HostFileSystem::ReadNames(int fd, const FolderState& now) {
    auto listing = std::make_shared<FolderListing>();
    listing->Id = now.Id;
    listing->Detail = SearchDetail::Kind;
    listing->ReadStart = cache_->Rule().Now();
    SearchedFolder folder = Searched(fd, mounts_.HasMountBelow(chain_.HostPath()));
    folder.Bytes = now.Size;
    ++foldersRead_;
    if (lister_.Read(folder, "*", faAnyFile, SearchDetail::Kind, listing->Entries) != 0) {
        return nullptr;
    }
    cache_->Keep(listing);
    return listing;
}

int HostFileSystem::OpenFolder(const std::string& asked, FolderState* state,
                               FolderChain::Knower* knower) {
    const char letter = static_cast<char>(asked[0] - 'A' + 'a');
    if (mounts_.Drive(letter) == nullptr) return kErrorPathNotFound;
    const DriveRoot* root = Root(letter);
    if (root == nullptr) return kErrorNotReady;
    if (chain_.Empty() || chain_.AskedPath() != asked) visit_.reset();
    const auto finder = [this](int fd, std::string_view name) {
        return FindIgnoringCase(fd, name);
    };
    const int code = state != nullptr ? chain_.Reach(*root, asked, finder, *state, knower)
                                      : chain_.Open(*root, asked, finder);
    if (code != kFindOk) visit_.reset();
    return code;
}

int HostFileSystem::Reach(const std::string& asked, FolderState& now, FolderChain::Knower* knower) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int reached = OpenFolder(asked, &now, knower);
        if (reached != kFindOk) return reached;
        if (!now.Removed) return kFindOk;
        // Removed since it was opened: a folder may have been made anew at its path.
        chain_.DropDeepest();
        visit_.reset();
    }
    return kErrorPathNotFound;
}

SearchedFolder HostFileSystem::Searched(int fd, bool mountsBelow) const {
    return SearchedFolder{fd, chain_.AtRoot(), chain_.Volume(), chain_.HostPath(), mountsBelow};
}

void HostFileSystem::AddDots(std::string_view pattern, std::int32_t attr, SearchDetail detail,
                             const FolderState& now, Search& search) {
    if (chain_.AtRoot()) return;
    search.Own.reserve(std::size(kDots));  // one allocation for both, in every folder a walk lists
    for (const std::string_view dots : kDots) {
        if (!MatchesPattern(pattern, dots)) continue;
        TSearchRec rec;
        rec.Name = dots;
        rec.Attr = faDirectory;
        if (detail == SearchDetail::Full) {
            FolderState state = now;
            if (dots == "..") {
                // The folder above as the walk reached it last, when it listed it; where the
                // chain only passed through it, as it is now.
                if (const FolderState* parent = chain_.ParentState()) {
                    state = *parent;
                } else {
                    struct statx st {};
                    if (::statx(chain_.Fd(), "..", AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                                kFolderStateMask, &st) != 0) {
                        continue;
                    }
                    state = FolderStateOf(st);
                }
            }
            lister_.FolderRecord(state, rec);
        }
        if (PassesMask(rec.Attr, attr)) search.Own.push_back(std::move(rec));
    }
}

const std::vector<std::uint32_t>& HostFileSystem::CollatedPositions(const FolderListing& listing,
                                                                    const EntryCollation& order) {
    if (listing.CollatedBy == order.Id()) return listing.Collated;
    collated_ = CollatedOrder(listing.Entries, order.ForWalk(), collationRoom_);
    return collated_;
}

SearchDetail HostFileSystem::Needed(SearchDetail detail, bool mountsBelow) const {
    // In full when its files are looked up after; a full listing serves a walk by kind only
    // where no mount point lies below, as a full read does not tell mount points.
    return (detail == SearchDetail::Full || sizesWanted_) && !mountsBelow ? SearchDetail::Full
                                                                          : detail;
}

std::uint64_t HostFileSystem::TrustedSince() const {
    // Searches nest, the oldest first; where they do not, the chain tells which lie around it.
    const std::size_t depth = chain_.Depth();
    const char drive = chain_.AskedPath()[0];
    const auto around = std::find_if(searches_.begin(), searches_.end(), [&](const Search& open) {
        return open.Lists && open.Handle >= trustedFrom_ && open.Drive == drive &&
               open.Depth < depth && chain_.PathHashAt(open.Depth) == open.PathHash;
    });
    return around == searches_.end() ? lastHandle_ + 1 : around->Handle;
}

// The listing a worker read of the folder a search lists, taken without a look at the folder
// where the read began after a search still open around it did (FolderCache.h says why that
// stands).
class HostFileSystem::ReadInSearch : public FolderChain::Knower {
  public:
    ReadInSearch(HostFileSystem& fs, SearchDetail detail, bool complete)
        : fs_(fs), detail_(detail), complete_(complete) {}
    SharedListing Listing;
    UniqueFd Open;         // the folder's, where the worker kept one
    bool Claimed = false;  // a read of it under way was waited for

    bool Knows(const FolderState& parent, std::uint64_t hash, std::string_view hostName,
               std::string_view hostPath, FolderState& state) override {
        const SearchDetail needed = fs_.Needed(detail_, fs_.mounts_.HasMountBelow(hostPath));
        const std::uint64_t key = ReadKey(hash, needed);
        const std::uint64_t since = fs_.TrustedSince();
        bool kept = false;
        Listing = fs_.cache_->TakeReadInSearch(key, parent.Id, hostName, since, state, Open, kept);
        if (!Listing && !kept && complete_) {
            // Perhaps a worker reads it right now: that read ends first, it is not made twice.
            fs_.readAhead_.Claim(hash, needed);
            Claimed = true;
            Listing =
                fs_.cache_->TakeReadInSearch(key, parent.Id, hostName, since, state, Open, kept);
        }
        return Listing != nullptr;
    }

  private:
    HostFileSystem& fs_;
    const SearchDetail detail_;
    const bool complete_;
};

int HostFileSystem::List(const std::string& asked, std::string_view pattern, std::int32_t attr,
                         SearchDetail detail, const std::shared_ptr<EntryCollation>& order,
                         Search& search) {
    // Every entry is read, and the search's picked from them, unless a narrow pattern would
    // make a full read stat entries it does not give; a mask costs nothing to apply after.
    const bool complete = detail == SearchDetail::Kind || pattern == "*" || pattern == "*.*";
    ReadInSearch ahead(*this, detail, complete);
    FolderState now;
    const int reached = Reach(asked, now, searches_.empty() ? nullptr : &ahead);
    if (reached != kFindOk) return reached;
    const bool mountsBelow = mounts_.HasMountBelow(chain_.HostPath());
    const bool fullServesKind = !mountsBelow;
    const SearchDetail needed = Needed(detail, mountsBelow);
    bool firstTaking = ahead.Listing != nullptr;
    UniqueFd open = std::move(ahead.Open);
    SharedListing listing = std::move(ahead.Listing);
    if (!listing) listing = cache_->Take(now, needed, fullServesKind, firstTaking, open);
    if (!listing && complete && !ahead.Claimed) {
        // Perhaps a worker reads it right now: that read ends first, it is not made twice.
        readAhead_.Claim(chain_.PathHash(), needed);
        listing = cache_->Take(now, needed, fullServesKind, firstTaking, open);
    }
    // The folder the chain's descriptor is of, where that is known: the workers that read the
    // folders below tell it with what they read.
    std::optional<FolderId> held;
    if (open.Valid() && chain_.AdoptDeepest(std::move(open))) held = listing->Id;
    if (listing && firstTaking && listing->ReadAhead) {
        readAhead_.Taken(chain_.PathHash(), listing->Detail);
    }
    bool selected = false;
    const bool taken = listing != nullptr;
    if (!listing) {
        // Read here: the folder opened now is the one read, whatever its name showed before.
        const int fd = chain_.Fd();
        if (fd < 0 || !StatFolder(fd, now)) return FindErrorOf(errno);
        held = now.Id;
        SearchedFolder folder = Searched(fd, mountsBelow);
        folder.Bytes = now.Size;
        auto read = std::make_shared<FolderListing>();
        read->Id = now.Id;
        read->Detail = complete ? needed : detail;
        read->ReadStart = cache_->Rule().Now();
        ++foldersRead_;
        const int error = complete ? lister_.Read(folder, "*", faAnyFile, needed, read->Entries)
                                   : lister_.Read(folder, pattern, attr, detail, read->Entries);
        if (error != 0) return FindErrorOf(error);
        selected = !complete;
        if (order) Collate(*read, *order, order->ForWalk(), collationRoom_);
        if (complete) cache_->Keep(read);
        listing = std::move(read);
    }
    if (complete) {
        visit_ = listing;
        // The folders below are read ahead once, when the walk reads the listing or takes it
        // first; a worker that read it saw to them already, unless a pause let them go.
        if (!taken || (firstTaking && !listing->BelowScheduled)) {
            const ReadAhead::Scheduled folder{chain_.PathHash(), chain_.Depth(), chain_.Volume(),
                                              chain_.HostPath(), held};
            readAhead_.Schedule([this] { return chain_.Fd(); }, folder, *listing, pattern, attr,
                                needed, order);
        }
    }

    AddDots(pattern, attr, detail, now, search);
    search.Lists = true;
    search.Drive = chain_.AskedPath()[0];
    search.Depth = chain_.Depth();
    search.PathHash = chain_.PathHash();
    search.Listing = listing;
    search.Kind = detail == SearchDetail::Kind && listing->Detail == SearchDetail::Full;
    Select(pattern, attr, selected, order, search);
    return kFindOk;
}

void HostFileSystem::Select(std::string_view pattern, std::int32_t attr, bool selected,
                            const std::shared_ptr<EntryCollation>& order, Search& search) {
    const FolderListing* listing = search.Listing.get();
    const bool all =
        selected || FolderLister::TakesEverything(pattern, attr, listing->Entries.Attrs());
    // In the collation's order where one is asked for: the listing's own where it carries it.
    const std::vector<std::uint32_t>* positions =
        order ? &CollatedPositions(*listing, *order) : nullptr;
    if (all && (positions == nullptr || positions == &listing->Collated)) {
        search.All = true;
        search.InOrder = positions;
        return;
    }
    const ListedEntries& entries = listing->Entries;
    for (std::uint32_t at = 0; at < entries.Count(); ++at) {
        const std::uint32_t i = positions != nullptr ? (*positions)[at] : at;
        if (all ||
            (MatchesPattern(pattern, entries.Name(i)) && PassesMask(entries.Attr(i), attr))) {
            search.Selected.push_back(i);
        }
    }
}

int HostFileSystem::LookUp(const std::string& asked, std::string_view name, std::int32_t attr,
                           SearchDetail detail, Search& search) {
    if (name == "." || name == "..") {
        FolderState now;
        const int reached = Reach(asked, now);
        if (reached != kFindOk) return reached;
        AddDots(name, attr, detail, now, search);
        return kFindOk;
    }
    // The folder's visit took a listing in full: it answers every name, also a missing one,
    // without the folder being opened.
    const bool visited =
        visit_ && visit_->Detail == SearchDetail::Full && chain_.AskedPath() == asked;
    if (!visited) {
        const int opened = OpenFolder(asked);
        if (opened != kFindOk) return opened;
    }
    const std::string hostName = EncodeName(name);
    if (!IsHostName(hostName)) return kFindOk;
    TSearchRec rec;
    if (visited) {
        const std::size_t found = visit_->Find(name);
        if (found == FolderListing::kNone) return kFindOk;
        visit_->Entries.Fill(found, rec);
    } else {
        if (detail == SearchDetail::Full && !sizesWanted_) {
            // From now on folders are read in full: what waits to be read by kind goes.
            sizesWanted_ = true;
            // The listings by kind read ahead are of no use to a walk that reads in full.
            readAhead_.Pause(ReadAhead::Drop::ReadAhead);
        }
        rec.Name = DecodeName(hostName);
        if (!lister_.Stat(Searched(chain_.Fd(), false), hostName.c_str(), rec)) {
            if (errno != ENOENT) return kFindOk;
            FolderState now;
            const int reached = Reach(asked, now);
            if (reached != kFindOk) return reached;
            // Missing exactly: a name equal but for case, from the listing as it stands.
            SharedListing listing = visit_ ? visit_ : cache_->AsItStood(now.Id);
            if (!listing) listing = ReadNames(chain_.Fd(), now);
            const std::size_t found = listing ? listing->Find(name) : FolderListing::kNone;
            if (found == FolderListing::kNone) return kFindOk;
            rec.Name = listing->Entries.Name(found);
            if (rec.Name == name) return kFindOk;
            if (!lister_.Stat(Searched(chain_.Fd(), false), EncodeName(rec.Name).c_str(), rec)) {
                return kFindOk;
            }
        }
    }
    if (detail == SearchDetail::Kind) FolderLister::MakeKind(rec);
    if (PassesMask(rec.Attr, attr)) search.Own.push_back(std::move(rec));
    return kFindOk;
}

bool HostFileSystem::InVisitedFolder(std::string_view folder) const {
    // As ChainPath would give it and LookUp compare it, in one pass.
    if (!visit_ || visit_->Detail != SearchDetail::Full || chain_.Empty()) return false;
    if (folder.size() > 3 && folder.ends_with('\\')) folder.remove_suffix(1);
    const std::string_view held = chain_.AskedPath();
    return folder.size() == held.size() && !folder.empty() && UpperLetter(folder[0]) == held[0] &&
           folder.substr(1) == held.substr(1);
}

bool HostFileSystem::FindFirstCollated(const std::string& spec, std::int32_t attr,
                                       const NameCollator& collator, TSearchRec& rec,
                                       SearchDetail detail, int& code) {
    if (!collation_ || !collation_->Orders(collator)) {
        collation_ = std::make_shared<EntryCollation>(collator, ++collations_);
    }
    code = Begin(spec, attr, rec, detail, collation_);
    return true;
}

int HostFileSystem::FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                              SearchDetail detail) {
    const SplitSpecification split = SplitSpec(spec);
    if (!HasWildcard(split.Pattern) && split.Pattern != "." && split.Pattern != ".." &&
        !split.Pattern.empty() && InVisitedFolder(split.Folder)) {
        // A name of the folder the walk just listed in full, as a walk looks up each of its
        // files: the listing answers it, missing names too. Every name it holds is a host name,
        // so the name needs no encoding to be checked.
        const std::size_t found = visit_->Find(split.Pattern);
        if (found == FolderListing::kNone) return kErrorFileNotFound;
        if (!PassesMask(visit_->Entries.Attr(found), attr)) return kErrorFileNotFound;
        visit_->Entries.Fill(found, rec);
        if (detail == SearchDetail::Kind) FolderLister::MakeKind(rec);
        rec.Handle = ++lastHandle_;
        return kFindOk;
    }
    return Begin(spec, attr, rec, detail, nullptr);
}

int HostFileSystem::Begin(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                          SearchDetail detail, const std::shared_ptr<EntryCollation>& order) {
    const SplitSpecification split = SplitSpec(spec);
    // The text is kept between searches: a walk's next path reuses its room.
    std::string& asked = askedText_;
    if (!ChainPath(split.Folder, asked)) return kErrorPathNotFound;
    // Its handle before its listing: the folders read ahead from now on are read since it began.
    const FindHandle handle = ++lastHandle_;
    readAhead_.SearchBegun(handle);
    Search search;
    int code = kFindOk;
    if (split.Pattern.empty()) {
        code = OpenFolder(asked);
    } else if (HasWildcard(split.Pattern)) {
        code = List(asked, split.Pattern, attr, detail, order, search);
    } else {
        code = LookUp(asked, split.Pattern, attr, detail, search);
    }
    // The folders the chain left are closed off the walking thread where workers run.
    if (chain_.LeftCount() >= FolderChain::kMostLeft) readAhead_.CloseLater(chain_.TakeLeft());
    if (code != kFindOk) return code;
    if (search.Size() == 0) return kErrorFileNotFound;
    search.Handle = rec.Handle = handle;
    if (search.Size() == 1 && !search.Listing) {
        // A look-up has given all it has: no search stays open for FindNext to end.
        TSearchRec& found = search.Own[0];
        rec.Name = std::move(found.Name);
        rec.Attr = found.Attr;
        rec.Size = found.Size;
        rec.Time = found.Time;
        rec.Usage = found.Usage;
        return kFindOk;
    }
    searches_.push_back(std::move(search));
    FindNext(rec);
    return kFindOk;
}

HostFileSystem::Search* HostFileSystem::OpenSearch(FindHandle handle) {
    // Searches nest: the one asked for is nearly always the newest.
    const auto it = std::find_if(searches_.rbegin(), searches_.rend(),
                                 [&](const Search& search) { return search.Handle == handle; });
    return it == searches_.rend() ? nullptr : &*it;
}

int HostFileSystem::FindNext(TSearchRec& rec) {
    Search* search = OpenSearch(rec.Handle);
    if (search == nullptr || search->Next == search->Size()) return kErrorNoMoreFiles;
    const std::size_t at = search->Next++;
    if (at < search->Own.size()) {
        const TSearchRec& own = search->Own[at];
        rec.Name = own.Name;
        rec.Attr = own.Attr;
        rec.Size = own.Size;
        rec.Time = own.Time;
        rec.Usage = own.Usage;
    } else {
        const std::size_t listed = at - search->Own.size();
        const std::size_t position = !search->All                 ? search->Selected[listed]
                                     : search->InOrder != nullptr ? (*search->InOrder)[listed]
                                                                  : listed;
        search->Listing->Entries.Fill(position, rec);
    }
    if (search->Kind) FolderLister::MakeKind(rec);
    return kFindOk;
}

void HostFileSystem::FindClose(TSearchRec& rec) {
    if (Search* search = OpenSearch(rec.Handle)) {
        searches_.erase(searches_.begin() + (search - searches_.data()));
    }
    rec.Handle = kNoSearch;
}

void HostFileSystem::Idle(bool scanGoesOn) {
    // What was read ahead before the wait is looked at again, searches open or not.
    trustedFrom_ = lastHandle_ + 1;
    readAhead_.Pause(scanGoesOn ? ReadAhead::Drop::Nothing : ReadAhead::Drop::Everything);
    visit_.reset();
    chain_.Clear();
    for (std::optional<DriveRoot>& root : roots_) root.reset();
    if (!scanGoesOn) sizesWanted_ = false;
}

std::unique_ptr<FolderCount> HostFileSystem::StartCountFolders(const std::string& folder,
                                                               const NameCollator& collator) {
    // A folder that cannot be reached or opened counts alone, as a walk finds it empty. The
    // count reads through a descriptor of its own, whatever the chain does meanwhile.
    std::string asked;
    if (!ChainPath(folder, asked) || OpenFolder(asked) != kFindOk) {
        return std::make_unique<ThreadedFolderCount>(nullptr);
    }
    UniqueFd root(::openat(chain_.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.Valid()) return std::make_unique<ThreadedFolderCount>(nullptr);
    ParallelFolderCount::Settings settings = countSettings_;
    settings.LeavesByLinks = FolderLinksCountSubFolders(root.Get());
    return std::make_unique<ThreadedFolderCount>(std::make_unique<ParallelFolderCount>(
        std::move(root), chain_.Volume(), collator, settings));
}

std::string HostFileSystem::CurrentDirectory() {
    return FormatDrivePath(working_);
}

int HostFileSystem::SetCurrentDirectory(const std::string& path) {
    std::optional<DrivePath> target = Resolve(path);
    if (!target) return kErrorPathNotFound;
    const std::string asked = FormatDrivePath(*target);
    const int opened = OpenFolder(asked);
    if (opened != kFindOk) return opened;
    if (::fchdir(chain_.Fd()) != 0) return FindErrorOf(errno);  // opened by OpenFolder
    *target = chain_.OnDisk();
    working_ = *target;
    remembered_[LetterIndex(target->Drive)] = std::move(*target);
    return kFindOk;
}

std::string HostFileSystem::DriveDirectory(char letter) {
    if (letter < 'a' || letter > 'z') return {};
    return FormatDrivePath(RememberedFolder(letter));
}

std::vector<DriveInfo> HostFileSystem::Drives() {
    return mounts_.Drives();
}

std::optional<char> HostFileSystem::DriveRootedAt(const std::string& folder) {
    const std::optional<DrivePath> path = Resolve(folder);
    if (!path) return std::nullopt;
    const std::optional<DrivePath> drive = mounts_.DrivePathOf(mounts_.HostPathOf(*path));
    if (!drive || !drive->Components.empty() || drive->Drive == path->Drive) return std::nullopt;
    return drive->Drive;
}

bool HostFileSystem::GetDiskFreeSpace(const std::string& root, DiskSpace& space) {
    space = DiskSpace{};
    const std::optional<DrivePath> path = Resolve(root);
    if (!path || !path->Components.empty()) return false;
    const DriveRoot* drive = Root(path->Drive);
    struct statvfs st {};
    if (drive == nullptr || ::fstatvfs(drive->Fd.Get(), &st) != 0) return false;
    space = DiskSpace{1, st.f_frsize, st.f_bavail, st.f_blocks};
    return true;
}

std::string HostFileSystem::ResultsFolder() {
    return ProgramFolderName(mounts_, HostResultsFolder(ProgramFileFolder()));
}

std::string HostFileSystem::HostPath(const std::string& path) {
    if (IsHostFormPath(path)) return HostBytesOfHostForm(path);
    const std::optional<DrivePath> resolved = Resolve(path);
    return resolved ? mounts_.HostPathOf(*resolved) : std::string();
}

std::string HostFileSystem::DrivePathOf(const std::string& hostPath) {
    const std::optional<DrivePath> path = mounts_.DrivePathOf(hostPath);
    return path ? FormatDrivePath(*path) : std::string();
}
