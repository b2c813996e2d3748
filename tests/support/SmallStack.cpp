#include "SmallStack.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>

namespace {

struct Job {
    const std::function<void()>* Work;
    std::exception_ptr Error;
};

void* Run(void* arg) {
    Job& job = *static_cast<Job*>(arg);
    try {
        (*job.Work)();
    } catch (...) {
        job.Error = std::current_exception();
    }
    return nullptr;
}

}  // namespace

void RunOnSmallStack(std::size_t bytes, const std::function<void()>& work) {
    Job job{&work, nullptr};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    const int sized = pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    const int made = sized == 0 ? pthread_create(&thread, &attr, Run, &job) : sized;
    pthread_attr_destroy(&attr);
    if (made != 0) throw std::runtime_error("cannot start a thread with a small stack");
    pthread_join(thread, nullptr);
    if (job.Error) std::rethrow_exception(job.Error);
}
