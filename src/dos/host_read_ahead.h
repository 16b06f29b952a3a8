#pragma once
// Host folders read ahead of a walk over a tree. Looking each entry up (its size and date)
// costs more than reading its name, so while the walk lists one folder, a few threads that
// live as long as the walk read and look up the folders it is going to enter next, in the
// order it enters them: the subdirectories of each folder read (by the walk or ahead of
// it), one level below the next. The walk takes a folder's entries when it gets there, or
// reads the folder itself when no thread has begun on it yet.
//
// What is held is bounded: only folders of one batch are read ahead (a wider one is left to
// the walk, which looks it up with threads of its own), at most `groupFolders` subdirectories
// of each folder and `groups` folders' worth of them at once (each holding a descriptor; the
// threads queue at most half of them),
// and no thread begins on a folder while those read and not yet taken hold `heldBytes`.
// What was read ahead below a folder the walk has left is dropped with it, so entries never
// taken hold nothing for long.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dos/host_directory.h"
#include "dos/host_lookup_batch.h"

namespace dos {

struct ReadAheadLimits {
    unsigned workers = 0;  // 0: one for each core but the caller's, at most six
    std::size_t groupFolders = 256;
    std::size_t groups = 64;  // and at most a quarter of the descriptors the process may open
    std::size_t heldBytes = 1 << 20;
    LookupBatchBound folderBound{};
    // The walk waits for a folder queued rather than read it itself, while the bound leaves
    // room: for tests that have to see the threads' work.
    bool walkWaits = false;
};

class HostReadAhead {
public:
    struct Group;  // the subdirectories of one folder, to be read ahead

    // A folder as the walk takes it: its entries and its subdirectories' group, where the
    // threads got to it; where it sits in the walk's order.
    struct Taken {
        std::unique_ptr<LookupBatch> entries;
        std::shared_ptr<Group> subdirectories;
        std::vector<std::uint32_t> place;
    };

    explicit HostReadAhead(const ReadAheadLimits& limits = {});
    ~HostReadAhead();  // joins the threads
    HostReadAhead(const HostReadAhead&) = delete;
    HostReadAhead& operator=(const HostReadAhead&) = delete;

    // Queues the subdirectories of the open folder `dirFd` named `hostNames`, in the order they
    // are entered; `place` is the folder's own place in the walk's order (empty for its top).
    // Null when nothing is queued.
    std::shared_ptr<Group> readAhead(int dirFd, std::vector<std::string> hostNames, std::vector<std::uint32_t> place);
    // The subdirectory `hostName` of `group` as the walk enters it.
    Taken take(Group& group, const std::string& hostName);
    // The folder of `group` is left: what was read ahead below it is dropped.
    void drop(Group& group);

private:
    void startWorker();
    void work();
    std::shared_ptr<Group> nextToRead(std::size_t& folder);
    void read(const std::shared_ptr<Group>& group, std::size_t folder, HostDates& dates);
    void dropLocked(Group& group);

    const ReadAheadLimits limits_;
    unsigned mostWorkers_;
    std::size_t mostGroups_;
    std::mutex mutex_;
    std::condition_variable workWaits_, folderRead_;
    std::vector<std::shared_ptr<Group>> groups_;  // under mutex_ as all below
    std::size_t held_ = 0;                        // bytes read ahead, not taken
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dos
