#include "dos/host_entry_lookups.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "dos/errors.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"

namespace dos {

namespace {

// More workers than this only crowd the caller off its core on a busy machine: the caller
// looks batches up too, and beyond four the lookups outrun what it hands on.
constexpr unsigned kMostWorkers = 4;

// A worker leaves the signals to the program's own thread, where their handlers are set up.
void blockSignals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

// Host times as dates, the last few hundred kept, one set for each thread: the entries of a
// folder often share their times, and the conversion takes the C library's time-zone lock,
// on which threads converting at once would queue.
class HostDates {
public:
    EntryDate of(std::time_t seconds) {
        Kept& kept = kept_[static_cast<std::uint64_t>(seconds) % kept_.size()];
        if (!kept.known || kept.seconds != seconds) kept = {seconds, entryDateOfHostTime(seconds), true};
        return kept.date;
    }

private:
    struct Kept {
        std::time_t seconds = 0;
        EntryDate date;
        bool known = false;
    };
    std::array<Kept, 251> kept_{};
};

// Entries of a directory in the order it gave them: first only their host names, then,
// once looked up, what each is.
class LookupBatch {
public:
    bool empty() const { return entries_.empty(); }
    bool full(const HostLookupLimits& limits) const {
        return entries_.size() >= limits.batchEntries || hostNames_.size() >= limits.batchNameBytes;
    }
    void clear() {
        hostNames_.clear();
        entries_.clear();
        failure_ = nullptr;
    }
    void add(std::string_view hostName) {
        Looked& entry = entries_.emplace_back();
        entry.hostAt = static_cast<std::uint32_t>(hostNames_.size());
        entry.hostLength = static_cast<std::uint16_t>(hostName.size());
        hostNames_ += hostName;
        hostNames_ += '\0';
    }

    // Looks each entry up in the directory `dirFd`; what fails here is thrown by handOut().
    void lookUp(int dirFd, HostDates& dates) noexcept {
        try {
            shownNames_.clear();
            shownNames_.reserve(hostNames_.size());  // a shown name is never longer than its host name
            for (Looked& entry : entries_) lookUp(dirFd, entry, dates);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    // Hands the entries found to `each`, in their order.
    void handOut(const std::function<void(const WalkEntry&)>& each) const {
        if (failure_) std::rethrow_exception(failure_);
        for (const Looked& entry : entries_) {
            if (!entry.found) continue;
            const std::string_view hostName(hostNames_.data() + entry.hostAt, entry.hostLength);
            const std::string_view shown =
                entry.renamed ? std::string_view(shownNames_.data() + entry.shownAt, entry.shownLength) : hostName;
            each({shown, entry.directory, entry.symlink, 0, entry.renamed ? hostName : std::string_view(), entry.size,
                  entry.date});
        }
    }

private:
    struct Looked {
        std::uint32_t hostAt = 0;  // in hostNames_
        std::uint16_t hostLength = 0;
        bool found = false;    // false when it was gone meanwhile
        bool directory = false;
        bool symlink = false;
        bool renamed = false;  // it shows as another name, kept in shownNames_
        std::uint32_t shownAt = 0;
        std::uint16_t shownLength = 0;
        std::uint64_t size = 0;
        EntryDate date;
    };

    // A symbolic link is an entry of its own: what it points to is never looked at.
    void lookUp(int dirFd, Looked& entry, HostDates& dates) {
        struct stat st;
        const char* hostName = hostNames_.data() + entry.hostAt;
        entry.found = ::fstatat(dirFd, hostName, &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!entry.found) return;
        entry.directory = S_ISDIR(st.st_mode);
        entry.symlink = S_ISLNK(st.st_mode);
        entry.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
        entry.date = dates.of(st.st_mtim.tv_sec);
        const std::string_view host(hostName, entry.hostLength);
        const std::string_view shown = shownName(host, scratch_);
        entry.renamed = shown != host;
        if (!entry.renamed) return;
        entry.shownAt = static_cast<std::uint32_t>(shownNames_.size());
        entry.shownLength = static_cast<std::uint16_t>(shown.size());
        shownNames_ += shown;
    }

    std::string hostNames_;  // each ended by a NUL for the lookup
    std::vector<Looked> entries_;
    std::string shownNames_;
    std::string scratch_;
    std::exception_ptr failure_;
};

// Batches looked up in the order they were queued, and handed out in that order. A ring of
// batches bounds what is held: the caller fills the next free one, and while none is free
// it first hands out the oldest, looking up batches itself rather than wait idle. Workers
// start only while batches wait for them, so a folder of a few batches starts a few.
class LookupPipeline {
public:
    LookupPipeline(int dirFd, std::size_t batches, unsigned workers, HostDates& callerDates)
        : dirFd_(dirFd), mostWorkers_(workers), callerDates_(callerDates), slots_(batches), lookedUp_(batches, false) {}
    ~LookupPipeline() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        queuedOne_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    LookupPipeline(const LookupPipeline&) = delete;
    LookupPipeline& operator=(const LookupPipeline&) = delete;

    // The batch to fill next, empty.
    LookupBatch& next(const std::function<void(const WalkEntry&)>& each) {
        if (queued_ - handedOut_ == slots_.size()) handOutOldest(each);
        LookupBatch& batch = slots_[queued_ % slots_.size()];
        batch.clear();
        return batch;
    }
    // Queues the batch next() gave for looking up, and starts one more worker while two
    // or more batches wait.
    void queue() {
        bool waiting = false;
        {
            const std::lock_guard lock(mutex_);
            lookedUp_[queued_ % slots_.size()] = false;
            ++queued_;
            waiting = queued_ - taken_ >= 2;
        }
        queuedOne_.notify_one();
        if (waiting && threads_.size() < mostWorkers_) startWorker();
    }
    // Hands out every batch queued.
    void finish(const std::function<void(const WalkEntry&)>& each) {
        while (handedOut_ < queued_) handOutOldest(each);
    }

private:
    void startWorker() {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            mostWorkers_ = static_cast<unsigned>(threads_.size());  // what the system gave; with none the caller does it all
        }
    }

    // Until the oldest batch is looked up, the caller looks up those no worker has taken.
    void handOutOldest(const std::function<void(const WalkEntry&)>& each) {
        const std::size_t oldest = handedOut_ % slots_.size();
        std::unique_lock lock(mutex_);
        while (!lookedUp_[oldest] && taken_ < queued_) {
            const std::size_t slot = taken_++ % slots_.size();
            lock.unlock();
            slots_[slot].lookUp(dirFd_, callerDates_);
            lock.lock();
            lookedUp_[slot] = true;
        }
        lookedUpOne_.wait(lock, [&] { return lookedUp_[oldest]; });
        lock.unlock();
        ++handedOut_;
        slots_[oldest].handOut(each);
    }

    void work() {
        blockSignals();
        HostDates dates;
        for (;;) {
            std::size_t slot = 0;
            {
                std::unique_lock lock(mutex_);
                queuedOne_.wait(lock, [&] { return stopping_ || taken_ < queued_; });
                if (stopping_) return;
                slot = taken_++ % slots_.size();
            }
            slots_[slot].lookUp(dirFd_, dates);
            {
                const std::lock_guard lock(mutex_);
                lookedUp_[slot] = true;
            }
            lookedUpOne_.notify_one();
        }
    }

    const int dirFd_;
    unsigned mostWorkers_;
    HostDates& callerDates_;
    std::vector<LookupBatch> slots_;
    std::vector<bool> lookedUp_;  // by slot; under mutex_, as are the counts and stopping_
    std::size_t queued_ = 0, taken_ = 0, handedOut_ = 0;  // batches so far
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable queuedOne_, lookedUpOne_;
    std::vector<std::thread> threads_;
};

unsigned workersFor(const HostLookupLimits& limits) {
    if (limits.workers != 0) return limits.workers;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
}

// Reads names into `batch` until it is full; false when the directory ended first.
bool fill(HostDirectory& entries, LookupBatch& batch, const HostLookupLimits& limits, const std::string& dosName) {
    while (!batch.full(limits)) {
        const dirent* d = entries.next();
        if (d) {
            batch.add(d->d_name);
        } else {
            if (errno != 0) throwSystemError(op::read(), dosName, errno);
            return false;
        }
    }
    return true;
}

}  // namespace

void readLookedUpEntries(int dirFd, const std::string& dosName, const std::function<void(const WalkEntry&)>& each,
                         const HostLookupLimits& limits) {
    HostDirectory entries(dirFd);
    if (!entries.isOpen()) throwSystemError(op::read(), dosName, entries.openError());
    static thread_local HostDates callerDates;  // kept from one folder to the next
    LookupBatch first;
    if (!fill(entries, first, limits, dosName)) {
        first.lookUp(entries.fd(), callerDates);
        first.handOut(each);
        return;
    }
    LookupPipeline pipeline(entries.fd(), std::max<std::size_t>(2, limits.ringBatches), workersFor(limits), callerDates);
    pipeline.next(each) = std::move(first);
    pipeline.queue();
    for (bool more = true; more;) {
        LookupBatch& batch = pipeline.next(each);
        more = fill(entries, batch, limits, dosName);
        if (!batch.empty()) pipeline.queue();
    }
    pipeline.finish(each);
}

}  // namespace dos
