// The read-ahead's queue on its own: what it hands out next, in the walk's order, and where each
// folder stands after each event of the walk and the workers, and that it forgets a folder once
// the walk has passed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/reader/ReadQueue.h"

namespace {

enum class Event { Schedule, Next, Claim, Finish, Pause, Forget };

struct Step {
    Event Did;
    std::string Folder;              // the folder listed, claimed or finished
    std::vector<std::string> Below;  // the folders found below it
    std::string Gives;               // the task handed out, the stage claimed, or how many wait
    std::string Stages;              // every folder the queue knows, by name
};

const char* NameOf(ReadQueue::Stage stage) {
    switch (stage) {
        case ReadQueue::Stage::Unknown:
            return "unknown";
        case ReadQueue::Stage::Pending:
            return "pending";
        case ReadQueue::Stage::Reading:
            return "reading";
        case ReadQueue::Stage::Read:
            return "read";
    }
    return "?";
}

// Plays the steps on one queue, folders named by their paths; a folder found below one read is
// placed below it, as a worker places it.
class Player {
  public:
    void Play(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1) + " at " + step.Folder);
            EXPECT_EQ(Do(step), step.Gives);
            EXPECT_EQ(Stages(), step.Stages);
        }
    }

  private:
    static std::uint64_t KeyOf(const std::string& name) {
        return ReadKey(std::hash<std::string>()(name), SearchDetail::Kind);
    }
    ReadTasks Tasks(const std::vector<std::string>& names, const WalkPlace* below) {
        ReadTasks tasks;
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto task = std::make_unique<ReadTask>();
            task->HostName = names[i];
            task->Key = KeyOf(names[i]);
            if (below != nullptr) task->At = below->Below(i, names.size());
            names_[task->Key] = names[i];
            tasks.push_back(std::move(task));
        }
        return tasks;
    }
    std::string Do(const Step& step) {
        ReadTasks dropped;
        switch (step.Did) {
            case Event::Schedule: {
                const auto depth = static_cast<std::size_t>(
                    std::count(step.Folder.begin(), step.Folder.end(), '/'));
                return std::to_string(queue_.Schedule(KeyOf(step.Folder), depth,
                                                      Tasks(step.Below, nullptr), dropped));
            }
            case Event::Next: {
                const std::unique_ptr<ReadTask> task = queue_.Next();
                if (!task) return "none";
                places_[task->HostName] = task->At;
                return task->HostName;
            }
            case Event::Claim:
                return NameOf(queue_.Claim(KeyOf(step.Folder), dropped));
            case Event::Finish: {
                ReadTasks below = Tasks(step.Below, &places_.at(step.Folder));
                return std::to_string(queue_.Finish(KeyOf(step.Folder), below));
            }
            case Event::Pause:
                queue_.Pause(dropped);
                return std::to_string(dropped.size());
            case Event::Forget:
                queue_.Forget(dropped);
                return std::to_string(dropped.size());
        }
        return "?";
    }
    std::string Stages() const {
        std::map<std::string, std::string> known;
        for (const auto& [key, name] : names_) {
            const ReadQueue::Stage stage = queue_.StageOf(key);
            if (stage != ReadQueue::Stage::Unknown) known[name] = NameOf(stage);
        }
        std::string text;
        for (const auto& [name, stage] : known)
            text += (text.empty() ? "" : " ") + name + "=" + stage;
        EXPECT_EQ(known.size(), queue_.Records()) << "a record of a folder never named";
        return text;
    }

    ReadQueue queue_;
    std::map<std::uint64_t, std::string> names_;
    std::map<std::string, WalkPlace> places_;
};

using enum Event;

TEST(ReadQueueTest, WorkersFollowTheWalkAndTheWalkEndsWhatItPasses) {
    Player().Play({
        {Schedule, "r", {"r/a", "r/b"}, "2", "r/a=pending r/b=pending"},
        {Next, "", {}, "r/a", "r/a=reading r/b=pending"},
        {Next, "", {}, "r/b", "r/a=reading r/b=reading"},
        {Next, "", {}, "none", "r/a=reading r/b=reading"},
        // The walk reaches a folder being read: it waits; the record ends with the read.
        {Claim, "r/a", {}, "reading", "r/a=reading r/b=reading"},
        {Finish, "r/a", {"r/a/x", "r/a/y"}, "2", "r/a/x=pending r/a/y=pending r/b=reading"},
        {Finish, "r/b", {"r/b/z"}, "1", "r/a/x=pending r/a/y=pending r/b=read r/b/z=pending"},
        // Below the folder the walk enters first, in listing order, then the next sibling's.
        {Next, "", {}, "r/a/x", "r/a/x=reading r/a/y=pending r/b=read r/b/z=pending"},
        {Next, "", {}, "r/a/y", "r/a/x=reading r/a/y=reading r/b=read r/b/z=pending"},
        {Finish, "r/a/y", {}, "0", "r/a/x=reading r/a/y=read r/b=read r/b/z=pending"},
        // The walk takes listings read: their records end.
        {Claim, "r/a/x", {}, "reading", "r/a/x=reading r/a/y=read r/b=read r/b/z=pending"},
        {Finish, "r/a/x", {}, "0", "r/a/y=read r/b=read r/b/z=pending"},
        {Claim, "r/a/y", {}, "read", "r/b=read r/b/z=pending"},
        {Claim, "r/b", {}, "read", "r/b/z=pending"},
        // A folder not begun is the walk's to read: no worker gets it.
        {Claim, "r/b/z", {}, "pending", ""},
        {Next, "", {}, "none", ""},
    });
}

TEST(ReadQueueTest, TheDeepestListingsFoldersComeFirstAndNoneWaitsTwice) {
    Player().Play({
        {Schedule, "r", {"r/a", "r/b"}, "2", "r/a=pending r/b=pending"},
        // The walk read r/a itself and schedules below it: those come first.
        {Claim, "r/a", {}, "pending", "r/b=pending"},
        {Schedule, "r/a", {"r/a/x"}, "1", "r/a/x=pending r/b=pending"},
        {Next, "", {}, "r/a/x", "r/a/x=reading r/b=pending"},
        {Next, "", {}, "r/b", "r/a/x=reading r/b=reading"},
        {Finish,
         "r/b",
         {"r/b/y", "r/b/z"},
         "2",
         "r/a/x=reading r/b=read r/b/y=pending r/b/z=pending"},
        {Next, "", {}, "r/b/y", "r/a/x=reading r/b=read r/b/y=reading r/b/z=pending"},
        {Finish, "r/b/y", {}, "0", "r/a/x=reading r/b=read r/b/y=read r/b/z=pending"},
        // r/b changed since it was read: the walk lists it again and schedules what it finds;
        // what is known already does not wait again.
        {Claim, "r/b", {}, "read", "r/a/x=reading r/b/y=read r/b/z=pending"},
        {Schedule,
         "r/b",
         {"r/b/y", "r/b/z", "r/b/new"},
         "1",
         "r/a/x=reading r/b/new=pending r/b/y=read r/b/z=pending"},
        {Next, "", {}, "r/b/new", "r/a/x=reading r/b/new=reading r/b/y=read r/b/z=pending"},
        {Next, "", {}, "r/b/z", "r/a/x=reading r/b/new=reading r/b/y=read r/b/z=reading"},
    });
}

TEST(ReadQueueTest, APauseHandsOutNothingAndLetsGoOfWhatWaits) {
    Player().Play({
        {Schedule, "r", {"r/a", "r/b", "r/c"}, "3", "r/a=pending r/b=pending r/c=pending"},
        {Next, "", {}, "r/a", "r/a=reading r/b=pending r/c=pending"},
        {Next, "", {}, "r/b", "r/a=reading r/b=reading r/c=pending"},
        {Finish, "r/b", {}, "0", "r/a=reading r/b=read r/c=pending"},
        {Pause, "", {}, "1", "r/a=reading r/b=read"},
        {Next, "", {}, "none", "r/a=reading r/b=read"},
        // A read that ends in a pause: what it found below does not wait.
        {Finish, "r/a", {"r/a/x"}, "0", "r/a=read r/b=read"},
        {Claim, "r/a", {}, "read", "r/b=read"},
        // The walk's next schedule goes on; what was read before the pause stays known.
        {Schedule, "r/a", {"r/a/x"}, "1", "r/a/x=pending r/b=read"},
        {Schedule, "r", {"r/b", "r/c"}, "1", "r/a/x=pending r/b=read r/c=pending"},
        {Next, "", {}, "r/a/x", "r/a/x=reading r/b=read r/c=pending"},
    });
}

TEST(ReadQueueTest, AForgettingAlsoForgetsWhatWasReadButNotReadsUnderWay) {
    Player().Play({
        {Schedule, "r", {"r/a", "r/b", "r/c"}, "3", "r/a=pending r/b=pending r/c=pending"},
        {Next, "", {}, "r/a", "r/a=reading r/b=pending r/c=pending"},
        {Next, "", {}, "r/b", "r/a=reading r/b=reading r/c=pending"},
        {Finish, "r/b", {"r/b/x"}, "1", "r/a=reading r/b=read r/b/x=pending r/c=pending"},
        {Forget, "", {}, "2", "r/a=reading"},
        {Next, "", {}, "none", "r/a=reading"},
        {Finish, "r/a", {"r/a/x"}, "0", ""},
        {Schedule, "r", {"r/a", "r/b"}, "2", "r/a=pending r/b=pending"},
        {Next, "", {}, "r/a", "r/a=reading r/b=pending"},
    });
}

}  // namespace
