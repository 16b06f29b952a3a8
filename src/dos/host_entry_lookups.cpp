#include "dos/host_entry_lookups.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "dos/errors.h"
#include "dos/host_directory.h"
#include "dos/host_lookup_batch.h"
#include "dos/lookup_threads.h"

namespace dos {

namespace {

// Beyond four workers the lookups of one folder outrun what the caller hands on.
constexpr unsigned kMostWorkers = 4;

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
        blockSignalsOfThisThread();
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

}  // namespace

void readLookedUpEntries(int dirFd, const std::string& dosName, const std::function<void(const WalkEntry&)>& each,
                         const HostLookupLimits& limits) {
    HostDirectory entries(dirFd);
    if (!entries.isOpen()) throwSystemError(op::read(), dosName, entries.openError());
    const LookupBatchBound bound{limits.batchEntries, limits.batchNameBytes};
    static thread_local HostDates callerDates;  // kept from one folder to the next
    LookupBatch first;
    if (!fillBatch(entries, first, bound, dosName)) {
        first.lookUp(entries.fd(), callerDates);
        first.handOut(each);
        return;
    }
    LookupPipeline pipeline(entries.fd(), std::max<std::size_t>(2, limits.ringBatches), lookupWorkers(limits.workers, kMostWorkers), callerDates);
    pipeline.next(each) = std::move(first);
    pipeline.queue();
    for (bool more = true; more;) {
        LookupBatch& batch = pipeline.next(each);
        more = fillBatch(entries, batch, bound, dosName);
        if (!batch.empty()) pipeline.queue();
    }
    pipeline.finish(each);
}

}  // namespace dos
