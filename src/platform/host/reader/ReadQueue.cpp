#include "ReadQueue.h"

#include <algorithm>

bool ReadQueue::Push(std::unique_ptr<ReadTask>& task) {
    const auto [at, fresh] = records_.try_emplace(task->Key);
    if (!fresh) return false;
    heap_.push_back({task->At, task->Key});
    std::push_heap(heap_.begin(), heap_.end());
    at->second.Task = std::move(task);
    ++pending_;
    return true;
}

std::size_t ReadQueue::Schedule(std::uint64_t listed, std::size_t depth, ReadTasks tasks,
                                ReadTasks& dropped) {
    paused_ = false;
    Claim(listed, dropped);
    const std::uint64_t serial = ++serial_;
    std::size_t waiting = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        tasks[i]->At = WalkPlace::OfScheduled(depth, serial, i, tasks.size());
        if (Push(tasks[i])) {
            ++waiting;
        } else {
            dropped.push_back(std::move(tasks[i]));
        }
    }
    return waiting;
}

ReadQueue::Stage ReadQueue::Claim(std::uint64_t key, ReadTasks& dropped) {
    const auto found = records_.find(key);
    if (found == records_.end()) return Stage::Unknown;
    Record& record = found->second;
    const Stage was = record.At;
    if (was == Stage::Reading) {
        record.EndsWithRead = true;
        return was;
    }
    if (was == Stage::Pending) {
        dropped.push_back(std::move(record.Task));
        --pending_;
    }
    records_.erase(found);
    return was;
}

std::unique_ptr<ReadTask> ReadQueue::Next() {
    while (HasNext()) {
        std::pop_heap(heap_.begin(), heap_.end());
        const std::uint64_t key = heap_.back().Key;
        heap_.pop_back();
        const auto found = records_.find(key);
        if (found == records_.end() || found->second.At != Stage::Pending) continue;
        found->second.At = Stage::Reading;
        if (--pending_ == 0) heap_.clear();  // only places of folders passed are left
        return std::move(found->second.Task);
    }
    return nullptr;
}

std::size_t ReadQueue::Finish(std::uint64_t key, ReadTasks& below) {
    if (const auto found = records_.find(key); found != records_.end()) {
        if (found->second.EndsWithRead) {
            records_.erase(found);
        } else {
            found->second.At = Stage::Read;
        }
    }
    if (paused_) return 0;
    std::size_t waiting = 0;
    for (std::unique_ptr<ReadTask>& task : below) {
        if (Push(task)) ++waiting;
    }
    std::erase(below, nullptr);
    return waiting;
}

void ReadQueue::Pause(ReadTasks& dropped) {
    Drop(false, dropped);
}

void ReadQueue::Forget(ReadTasks& dropped) {
    Drop(true, dropped);
}

void ReadQueue::Drop(bool read, ReadTasks& dropped) {
    paused_ = true;
    for (auto it = records_.begin(); it != records_.end();) {
        const Stage at = it->second.At;
        if (at == Stage::Reading || (at == Stage::Read && !read)) {
            if (read) it->second.EndsWithRead = true;
            ++it;
            continue;
        }
        if (it->second.Task) dropped.push_back(std::move(it->second.Task));
        it = records_.erase(it);
    }
    heap_.clear();
    pending_ = 0;
}

ReadQueue::Stage ReadQueue::StageOf(std::uint64_t key) const {
    const auto found = records_.find(key);
    return found == records_.end() ? Stage::Unknown : found->second.At;
}
