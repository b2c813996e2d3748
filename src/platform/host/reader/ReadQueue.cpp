#include "ReadQueue.h"

#include <algorithm>

bool ReadQueue::Push(std::unique_ptr<ReadTask>& task) {
    bool made = false;
    Record& record = records_.Emplace(task->Key, made);
    if (!made) return false;
    heap_.push_back({task->At, task->Key});
    std::push_heap(heap_.begin(), heap_.end());
    record.Task = std::move(task);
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
    Record* record = records_.Find(key);
    if (record == nullptr) return Stage::Unknown;
    const Stage was = record->At;
    if (was == Stage::Reading) {
        record->EndsWithRead = true;
        return was;
    }
    if (was == Stage::Pending) {
        dropped.push_back(std::move(record->Task));
        --pending_;
    }
    records_.Erase(key);
    return was;
}

std::unique_ptr<ReadTask> ReadQueue::Next() {
    while (HasNext()) {
        std::pop_heap(heap_.begin(), heap_.end());
        const std::uint64_t key = heap_.back().Key;
        heap_.pop_back();
        Record* record = records_.Find(key);
        if (record == nullptr || record->At != Stage::Pending) continue;
        record->At = Stage::Reading;
        if (--pending_ == 0) heap_.clear();  // only places of folders passed are left
        return std::move(record->Task);
    }
    return nullptr;
}

std::size_t ReadQueue::Finish(std::uint64_t key, ReadTasks& below) {
    if (Record* record = records_.Find(key)) {
        if (record->EndsWithRead) {
            records_.Erase(key);
        } else {
            record->At = Stage::Read;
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
    records_.EraseIf([&](std::uint64_t, Record& record) {
        const Stage at = record.At;
        if (at == Stage::Reading || (at == Stage::Read && !read)) {
            if (read) record.EndsWithRead = true;
            return false;
        }
        if (record.Task) dropped.push_back(std::move(record.Task));
        return true;
    });
    heap_.clear();
    pending_ = 0;
}

ReadQueue::Stage ReadQueue::StageOf(std::uint64_t key) const {
    const Record* record = records_.Find(key);
    return record == nullptr ? Stage::Unknown : record->At;
}
