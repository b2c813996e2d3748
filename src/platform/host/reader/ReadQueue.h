// What the read-ahead reads next, and where each folder it knows of stands: the decisions of
// the read-ahead without its threads, so that a table of events tests them.
//
// A folder is known by its key (ReadKey: its path's hash and the detail it is read in) from
// the moment it waits until the walk passes it:
//   Pending  its task waits, in the walk's order (WalkOrder.h); Next hands it to a worker;
//   Reading  a worker reads it; a walk that reaches it meanwhile waits for Finish;
//   Read     read, the listing (if any) in the cache; known only so that the folders below it
//            are not scheduled twice (a folder changed since it was read is listed again by
//            the walk, which schedules its sub-folders once more).
// Passing a folder (the walk takes its listing or reads it itself) ends its record: a pending
// one is the walk's to read and no worker reads it; a reading one goes when its read ends. So
// the records are those waiting, being read, and read and not yet reached by the walk, which
// the cache's budget of listings read ahead bounds: never the whole tree.
//
// Paused, nothing is handed out; a pause lets go of every task waiting (their folders held
// open close) and a forgetting also of what was read. The walk's next Schedule goes on.
//
// Threads: none. The read-ahead's pool calls every member under its one lock. Tasks leave the
// queue through the caller's hands (to a worker, or dropped to be freed outside that lock).
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "FlatMap.h"
#include "ReadTask.h"

class ReadQueue {
  public:
    enum class Stage { Unknown, Pending, Reading, Read };

    // The walk listed the folder `listed`, `depth` below its drive's root, and schedules the
    // `tasks` of the folders below it, in the listing's order: each waits unless its folder is
    // known already (then it goes to `dropped`). Passes `listed` and ends a pause. Gives how
    // many wait now.
    std::size_t Schedule(std::uint64_t listed, std::size_t depth, ReadTasks tasks,
                         ReadTasks& dropped);
    // The walk reaches the folder `key`: gives the stage it stood at, and ends its record (a
    // reading one's once its read ends). A pending task goes to `dropped`.
    Stage Claim(std::uint64_t key, ReadTasks& dropped);
    // The task of the waiting folder the walk enters first, now reading; nothing when none
    // waits or while paused.
    std::unique_ptr<ReadTask> Next();
    bool HasNext() const { return !paused_ && pending_ > 0; }
    // The read of `key` ended, and found the folders `below` (none when it failed or what it
    // found is forgotten). Unless paused they wait; the rest stay in `below`. Gives how many
    // wait now.
    std::size_t Finish(std::uint64_t key, ReadTasks& below);
    // Hands out nothing until the next Schedule: every waiting task goes to `dropped`.
    void Pause(ReadTasks& dropped);
    // The same, and every folder read is forgotten, as the listings read are: the walk that
    // goes on takes another way or reads in another detail. Reads under way keep their
    // records until they finish, and no longer.
    void Forget(ReadTasks& dropped);

    Stage StageOf(std::uint64_t key) const;
    bool Paused() const { return paused_; }
    // The folders known: what the queue's memory grows with.
    std::size_t Records() const { return records_.Size(); }

  private:
    struct Record {
        Stage At = Stage::Pending;
        bool EndsWithRead = false;       // passed or forgotten while reading
        std::unique_ptr<ReadTask> Task;  // while pending
    };
    // A folder waiting, by its place; the heap gives the greatest first: the one entered first.
    struct Waiting {
        WalkPlace At;
        std::uint64_t Key = 0;
        bool operator<(const Waiting& other) const { return other.At < At; }
    };
    bool Push(std::unique_ptr<ReadTask>& task);
    // Ends the records of folders waiting, and of those read when `read`.
    void Drop(bool read, ReadTasks& dropped);

    FlatMap<std::uint64_t, Record, std::hash<std::uint64_t>> records_;
    std::vector<Waiting> heap_;  // entries of folders no longer pending are skipped
    std::size_t pending_ = 0;
    std::uint64_t serial_ = 0;  // of the walk's schedules
    bool paused_ = false;
};
