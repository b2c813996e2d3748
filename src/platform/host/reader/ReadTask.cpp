#include "ReadTask.h"

#include <fcntl.h>

#include "ChildFolder.h"
#include "FolderCache.h"
#include "FolderLister.h"
#include "platform/NameCodec.h"
#include "platform/NameMatch.h"

HeldFolder::HeldFolder(int fd, std::shared_ptr<std::atomic<std::size_t>> count,
                       std::weak_ptr<const FolderListing> listing, std::optional<FolderId> id)
    : fd_(fd), count_(std::move(count)), listing_(std::move(listing)), id_(id) {
    ++*count_;
}

HeldFolder::~HeldFolder() {
    --*count_;
}

void HeldFolder::BelowDropped() const {
    if (const SharedListing listing = listing_.lock()) listing->BelowScheduled = false;
}

bool Enters(const WalkShape& shape, std::int32_t attr, std::string_view name) {
    return (attr & faDirectory) != 0 && (attr & faReparsePoint) == 0 &&
           MatchesPattern(shape.Pattern, name) && PassesMask(attr, shape.Mask);
}

bool EntersAny(const WalkShape& shape, const ListedEntries& entries) {
    for (std::size_t i = 0; i < entries.Count(); ++i) {
        if (Enters(shape, entries.Attr(i), entries.Name(i))) return true;
    }
    return false;
}

ReadTasks TasksBelow(const std::shared_ptr<HeldFolder>& parent, std::uint64_t hash,
                     const std::string* hostPath, const std::shared_ptr<const WalkShape>& shape,
                     const FolderListing& listing, const ReadSettings& settings) {
    ReadTasks tasks;
    const ListedEntries& entries = listing.Entries;
    const bool collated = shape->Order && listing.CollatedBy == shape->Order->Id();
    for (std::size_t at = 0; at < entries.Count() && tasks.size() < kMostTasksBelow; ++at) {
        const std::size_t i = collated ? listing.Collated[at] : at;
        if (!Enters(*shape, entries.Attr(i), entries.Name(i))) continue;
        auto task = std::make_unique<ReadTask>();
        task->Parent = parent;
        task->HostName = EncodeName(entries.Name(i));
        task->Hash = ChildHash(hash, task->HostName);
        task->Key = ReadKey(task->Hash, shape->Detail);
        if (hostPath != nullptr) {
            std::string path = *hostPath;
            if (!path.ends_with('/')) path += '/';
            path += task->HostName;
            if (settings.Mounts.HasMountBelow(path)) {
                task->HostPath = std::make_shared<const std::string>(std::move(path));
            }
        }
        task->Shape = shape;
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void Collate(FolderListing& listing, const EntryCollation& collation, const NameCollator& collator,
             CollationRoom& room) {
    listing.Collated = CollatedOrder(listing.Entries, collator, room);
    listing.CollatedBy = collation.Id();
}

FolderRead ReadFolder(ReadTask& task, FolderLister& lister, ThreadCollator& collator,
                      const ReadSettings& settings, const ReuseRule& rule, bool keepOpen) {
    const WalkShape& shape = *task.Shape;
    // Before the folder is opened: what the read finds is the folder as it stood since then.
    const std::uint64_t since = settings.LatestSearch->load(std::memory_order_acquire);
    UniqueFd fd(OpenChildFolder(task.Parent->Fd(), task.HostName.c_str(), shape.Volume,
                                settings.UseOpenat2));
    const std::optional<FolderId> parent = task.Parent->Id();
    task.Parent.reset();
    FolderRead found;
    FolderState now;
    if (!fd.Valid() || !StatFolder(fd.Get(), now)) return found;
    // The names read before stand for the folder as it stands now where the rule proves it
    // is the folder they were read of and unchanged since: the listing is then the folder at
    // this opening, its start the names' (CountedNames.h).
    std::optional<CountedNames::Names> named;
    if (settings.Named && shape.Detail == SearchDetail::Full) named = settings.Named->Take(now.Id);
    if (named && !rule.Holds(named->Id, named->ReadStart, now)) named.reset();
    auto listing = std::make_shared<FolderListing>();
    listing->Id = now.Id;
    listing->Detail = shape.Detail;
    listing->ReadAhead = true;
    listing->ReadStart = named ? named->ReadStart : rule.Now();
    const std::string_view hostPath = task.HostPath ? *task.HostPath : std::string_view();
    const SearchedFolder folder{fd.Get(), false, shape.Volume, hostPath, task.HostPath != nullptr,
                                now.Size, true};
    const int error =
        named ? lister.ReadNamed(folder, *named, "*", faAnyFile, shape.Detail, listing->Entries)
              : lister.Read(folder, "*", faAnyFile, shape.Detail, listing->Entries);
    if (error != 0) return found;
    if (shape.Order) {
        // Without a copy of its own the thread leaves the order to the walk.
        if (const NameCollator* own = collator.For(shape.Order)) {
            Collate(*listing, *shape.Order, *own, collator.Room);
        }
    }
    found.Bytes = FolderCache::KeptBytes(*listing);
    if (parent && since != 0 && !now.Removed) {
        found.Origin = std::make_unique<const ReadOrigin>(
            ReadOrigin{task.Key, *parent, task.HostName, since, now});
        found.Bytes += sizeof(ReadOrigin) + task.HostName.size();
    }
    if (!EntersAny(shape, listing->Entries)) {
        listing->BelowScheduled = true;  // nothing below it for the walk to schedule either
        found.Listing = std::move(listing);
        return found;
    }
    if (*settings.Held < settings.MostHeld) {
        // The walk's descriptor is a second one of the same open file (a duplicate costs a
        // third of opening "." again); the one its sub-folders' reads share closes with them.
        if (keepOpen) found.Open.Reset(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
        auto held = std::make_shared<HeldFolder>(fd.Release(), settings.Held, listing, now.Id);
        found.Below =
            TasksBelow(held, task.Hash, task.HostPath.get(), task.Shape, *listing, settings);
        for (std::size_t i = 0; i < found.Below.size(); ++i) {
            found.Below[i]->At = task.At.Below(i, found.Below.size());
        }
    } else if (keepOpen) {
        found.Open = std::move(fd);
    }
    found.Listing = std::move(listing);
    return found;
}
