// The floor a scan is measured against: a walk that only lists folders (getdents64) and looks
// at each entry (statx), on many threads, counting folders, files and their apparent bytes. No
// order, no names kept, no other mounts entered, links not followed.
//   bare-walk [-j THREADS] TREE        (default 15 threads)
// Prints: folders=N files=N bytes=N seconds=S threads=N
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

// A folder still to list, by its path.
struct Pending {
    char* path;
};

// The folders to list, shared by the workers; `busy` counts the workers inside a listing, so
// that the walk is over when nothing is pending and nobody is busy.
struct Queue {
    pthread_mutex_t lock;
    pthread_cond_t more;
    struct Pending* items;
    size_t count, capacity;
    int busy;
    dev_t device;
};

struct Counts {
    uint64_t folders, files, bytes;
};

// What one worker is given: the shared queue, and its own counts to fill.
struct Worker {
    struct Queue* queue;
    struct Counts counts;
};

static void push(struct Queue* queue, char* path) {
    pthread_mutex_lock(&queue->lock);
    if (queue->count == queue->capacity) {
        queue->capacity = queue->capacity ? queue->capacity * 2 : 1024;
        queue->items = realloc(queue->items, queue->capacity * sizeof *queue->items);
        if (!queue->items) abort();
    }
    queue->items[queue->count++].path = path;
    pthread_cond_signal(&queue->more);
    pthread_mutex_unlock(&queue->lock);
}

// The next folder to list, or NULL once the walk is over.
static char* pop(struct Queue* queue) {
    pthread_mutex_lock(&queue->lock);
    while (queue->count == 0 && queue->busy > 0) pthread_cond_wait(&queue->more, &queue->lock);
    char* path = NULL;
    if (queue->count > 0) {
        path = queue->items[--queue->count].path;
        ++queue->busy;
    } else {
        pthread_cond_broadcast(&queue->more);
    }
    pthread_mutex_unlock(&queue->lock);
    return path;
}

static void done(struct Queue* queue) {
    pthread_mutex_lock(&queue->lock);
    if (--queue->busy == 0 && queue->count == 0) pthread_cond_broadcast(&queue->more);
    pthread_mutex_unlock(&queue->lock);
}

struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

static void list(struct Queue* queue, const char* path, struct Counts* counts, char* buffer,
                 size_t size) {
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    size_t pathLength = strlen(path);
    for (;;) {
        long got = syscall(SYS_getdents64, fd, buffer, size);
        if (got <= 0) break;
        for (long at = 0; at < got;) {
            struct LinuxDirent64* entry = (struct LinuxDirent64*)(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            struct statx st;
            if (statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_MTIME, &st) !=
                0)
                continue;
            if (S_ISDIR(st.stx_mode)) {
                if (makedev(st.stx_dev_major, st.stx_dev_minor) != queue->device) continue;
                char* child = malloc(pathLength + strlen(name) + 2);
                if (!child) abort();
                stpcpy(stpcpy(stpcpy(child, path), "/"), name);
                ++counts->folders;
                push(queue, child);
            } else {
                ++counts->files;
                counts->bytes += st.stx_size;
            }
        }
    }
    close(fd);
}

static void* work(void* argument) {
    struct Worker* worker = argument;
    enum { kBufferSize = 64 * 1024 };
    char* buffer = malloc(kBufferSize);
    if (!buffer) abort();
    for (char* path; (path = pop(worker->queue)) != NULL;) {
        list(worker->queue, path, &worker->counts, buffer, kBufferSize);
        free(path);
        done(worker->queue);
    }
    free(buffer);
    return NULL;
}

// The worker count of "-j N", N from 1 to 4,096; 0 when the text is no such number.
static int threadCount(const char* text) {
    char* end = NULL;
    long count = strtol(text, &end, 10);
    return end != text && *end == '\0' && count >= 1 && count <= 4096 ? (int)count : 0;
}

int main(int argc, char** argv) {
    int threads = 15;
    int at = 1;
    if (argc == 4 && strcmp(argv[1], "-j") == 0) {
        threads = threadCount(argv[2]);
        at = 3;
    }
    if (threads == 0 || at + 1 != argc) {
        fprintf(stderr, "usage: %s [-j THREADS] TREE\n", argv[0]);
        return 2;
    }
    const char* tree = argv[at];
    struct stat root;
    if (stat(tree, &root) != 0 || (!S_ISDIR(root.st_mode) && (errno = ENOTDIR))) {
        fprintf(stderr, "%s: %s: %m\n", argv[0], tree);
        return 1;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    struct Queue queue = {
        PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, NULL, 0, 0, 0, root.st_dev};
    push(&queue, strdup(tree));

    pthread_t* ids = calloc((size_t)threads, sizeof *ids);
    struct Worker* workers = calloc((size_t)threads, sizeof *workers);
    if (!ids || !workers) abort();
    for (int i = 0; i < threads; ++i) workers[i].queue = &queue;
    int started = 0;
    while (started < threads && pthread_create(&ids[started], NULL, work, &workers[started]) == 0)
        ++started;
    if (started == 0) work(&workers[0]);  // no thread granted: the walk runs here
    for (int i = 0; i < started; ++i) pthread_join(ids[i], NULL);
    struct Counts total = {1, 0, 0};  // the tree's own folder
    for (int i = 0; i < threads; ++i) {
        total.folders += workers[i].counts.folders;
        total.files += workers[i].counts.files;
        total.bytes += workers[i].counts.bytes;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    double seconds =
        (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
    printf("folders=%llu files=%llu bytes=%llu seconds=%.3f threads=%d\n",
           (unsigned long long)total.folders, (unsigned long long)total.files,
           (unsigned long long)total.bytes, seconds, started);
    free(ids);
    free(workers);
    free(queue.items);
    return 0;
}
