// How many of the read-ahead's workers may read at once, from what their reads took and whether
// their threads slept or page-faulted in the kernel meanwhile: a table of reads and the slots
// after each.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/reader/ReadSlots.h"
#include "platform/host/reader/ThreadCounts.h"

namespace {

using std::chrono::microseconds;

constexpr microseconds kSlow(100);

struct Step {
    int Worker;
    int Micros;     // the read's wall time
    bool Switched;  // its thread's voluntary switches grew across it
    bool Faulted;   // its thread's page faults grew across it
    std::size_t Slots;
    bool ReadStorage = true;  // its thread read from storage across it
};

class Workers {
  public:
    Workers(std::size_t base, std::size_t most) : slots_(base, most) {}
    std::size_t Play(const Step& step) {
        ReadWatch& watch = watches_.at(step.Worker);
        const bool counted = watch.Counts();
        const ReadWatch::Counted across =
            counted ? ReadWatch::Counted{step.Switched, step.Faulted, step.ReadStorage}
                    : ReadWatch::Counted{};
        slots_.Ended(marks_.at(step.Worker), watch.Ended(microseconds(step.Micros), across));
        return slots_.Now();
    }
    const ReadSlots& Slots() const { return slots_; }

  private:
    ReadSlots slots_;
    std::array<bool, 4> marks_{};
    std::array<ReadWatch, 4> watches_{ReadWatch(kSlow), ReadWatch(kSlow), ReadWatch(kSlow),
                                      ReadWatch(kSlow)};
};

void PlaySteps(Workers& workers, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(workers.Play(step), step.Slots);
    }
}

// Two slots while reads return at once; a worker whose read waited in the kernel is one more,
// up to four; one whose read returns at once or computes gives it back.
TEST(ReadSlotsTest, WorkersWaitingInTheKernelLetMoreRead) {
    Workers workers(2, 4);
    EXPECT_FALSE(workers.Slots().Fixed());
    PlaySteps(workers, {
                           {0, 30, false, false, 2},  // returned at once
                           {0, 500, true, false, 2},  // slow, not counted: not known
                           {0, 500, true, false, 3},  // counted after a slow one: waited
                           {0, 800, true, false, 3},  // still waiting: counted once
                           {1, 500, true, false, 4},  // a first read is counted
                           {2, 500, true, false, 4},  // five wanted, four at most
                           {3, 500, true, false, 4},
                           {2, 500, false, false, 4},  // slow, no sleep: computed or preempted
                           {1, 30, false, false, 4},   // 2 + 2 marked: still the most
                           {0, 30, false, false, 3},   // returned at once
                           {3, 30, true, false, 2},    // fast: at once, whatever it switched
                           {1, 500, true, false, 2},   // slow after a fast one: not known
                           {1, 500, true, false, 3},   // counted: waited
                           {1, 99, true, false, 2},    // just under the slow time
                           {1, 100, true, false, 2},   // slow, after a fast one: not counted
                           {1, 100, true, false, 3},   // counted: at the slow time it waited
                       });
}

// A read during which its thread page-faulted waited for the program's own memory, not for the
// folder: new threads whose first reads fault (their stacks, their heaps, code read back after
// a long idle spell) start no more threads, while a read that waited without a fault does.
TEST(ReadSlotsTest, ReadsThatPageFaultStartNoMoreWorkers) {
    Workers workers(2, 4);
    PlaySteps(workers, {
                           {0, 900, true, true, 2},    // a first read that faulted: not known
                           {1, 900, true, true, 2},    // so for every new worker's first read
                           {0, 40, true, true, 2},     // fast: at once, whatever it did
                           {0, 500, true, false, 2},   // slow after a fast one: not counted
                           {0, 500, true, false, 3},   // counted, switched, no fault: waited
                           {0, 500, true, true, 3},    // faulted: not known, the mark stays
                           {0, 500, false, false, 2},  // counted, no sleep: gives it back
                           {1, 500, false, true, 2},   // faulted without a switch: not known
                           {1, 500, true, false, 3},   // counted after a slow one: waited
                       });
}

// A read whose thread slept but read nothing from storage may have waited for a lock another
// thread held (which more workers would only make longer) or for a block another worker was
// reading: it starts no more workers, and a worker marked waiting stays so.
TEST(ReadSlotsTest, ReadsThatSleepReadingNoStorageStartNoMoreWorkers) {
    Workers workers(2, 4);
    PlaySteps(workers, {
                           {0, 500, true, false, 2, false},   // a first read: slept, no storage
                           {0, 500, true, false, 2, false},   // again: not known
                           {0, 500, true, false, 3, true},    // counted, read storage: waited
                           {0, 500, true, false, 3, false},   // slept, no storage: mark stays
                           {0, 500, false, false, 2, false},  // no sleep: gives it back
                           {1, 500, false, false, 2, true},   // read storage without a sleep
                       });
}

// Where the most is the base (BRACKENFELL_THREADS) the count never moves.
TEST(ReadSlotsTest, AFixedCountNeverMoves) {
    for (const std::size_t most : {3u, 1u}) {
        Workers workers(3, most);
        EXPECT_TRUE(workers.Slots().Fixed()) << most;
        PlaySteps(workers, {
                               {0, 500, true, false, 3},
                               {1, 500, true, false, 3},
                               {0, 30, false, false, 3},
                           });
    }
}

// The bytes a thread read from storage, from its io text as /proc gives it.
TEST(ReadSlotsTest, StorageReadBytesFromTheIoText) {
    struct Case {
        const char* Text;
        std::optional<std::uint64_t> Bytes;
    };
    const Case cases[] = {
        {"rchar: 6976\nwchar: 0\nsyscr: 10\nsyscw: 0\nread_bytes: 401408\nwrite_bytes: 0\n",
         401408},
        {"read_bytes: 0\n", 0},
        {"read_bytes: 18446744073709551615", 18446744073709551615u},  // no final line break
        {"rchar: 5\nwchar: 0\n", std::nullopt},                       // no such line
        {"cancelled_read_bytes: 4\n", std::nullopt},                  // only a longer name
        {"read_bytes: 12k\n", std::nullopt},
        {"read_bytes: \n", std::nullopt},
        {"read_bytes: 18446744073709551616\n", std::nullopt},  // beyond 64 bits
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorageReadBytes(c.Text), c.Bytes) << c.Text;
    }
}

}  // namespace
