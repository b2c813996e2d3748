// The names the nested count of the full-tree report read of folders, kept for the read-ahead,
// which reads the same folders in full soon after: it then takes a folder's names from here
// instead of listing it again, and looks up each entry as a read in full does. So a folder the
// count reads is listed once for both.
//
// When the names stand for a listing: they are the folder's entries as the count read them
// from ReadStart on, so the reader takes them only when the folder cache's rule (ReuseRule)
// proves that the folder it has just opened is the one read and unchanged since then; its
// listing is then the folder as it stands at that opening, its sizes read after it. Otherwise
// it lists the folder itself.
//
// Memory: the names kept count against the read-ahead's budget of listings not yet taken
// (ReadAhead.h), up to a room of their own; past it the count keeps nothing more. Names of a
// folder are taken once, and all go when the program waits for input between two commands:
// none are kept by a count begun before that (its generation).
//
// Who calls what: every member may be called from any thread; one lock guards the names.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "FlatMap.h"
#include "FolderState.h"

class CountedNames {
  public:
    // One folder's names, as a read found them.
    struct Names {
        FolderId Id;
        timespec ReadStart{};  // taken before the first entry was read
        std::string Text;      // each host name followed by a NUL
        // Adds the host name `name`.
        void Add(std::string_view name);
        // Calls `visit(hostName)` for each name, a view of a NUL-terminated one.
        template <class Visit>
        void ForEach(Visit&& visit) const;
    };

    explicit CountedNames(std::size_t mostBytes) : mostBytes_(mostBytes) {}

    // Whether names kept now would likely fit.
    bool HasRoom() const { return bytes_.load(std::memory_order_relaxed) < mostBytes_; }
    // The memory of the names kept.
    std::size_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }
    std::size_t Count() const;
    // Moves on with every Forget: names read before are not kept.
    std::uint64_t Generation() const { return generation_.load(); }

    // Keeps `names`, read when the generation was `generation`, while they fit: true when kept.
    bool Keep(Names names, std::uint64_t generation);
    // The names kept of the folder `id`, now no longer kept.
    std::optional<Names> Take(const FolderId& id);
    // Lets every name go.
    void Forget();

  private:
    // A folder's read start and names in one block, so that the map's slot is a pointer:
    // the map's array outlives the names it held until the next Forget.
    struct Block {
        timespec ReadStart{};
        std::size_t Size = 0;  // of the text that follows
    };
    using Kept = FlatMap<FolderId, std::unique_ptr<char[]>, FolderIdHash>;
    static std::size_t BytesOf(std::size_t textSize);
    static Block HeadOf(const char* block);

    const std::size_t mostBytes_;
    mutable std::mutex mutex_;
    Kept kept_;
    std::atomic<std::size_t> bytes_ = 0;         // read without the lock, written under it
    std::atomic<std::uint64_t> generation_ = 0;  // read without the lock, written under it
};

template <class Visit>
void CountedNames::Names::ForEach(Visit&& visit) const {
    for (std::size_t at = 0; at < Text.size();) {
        const std::size_t end = Text.find('\0', at);
        visit(std::string_view(Text).substr(at, end - at));
        at = end + 1;
    }
}
