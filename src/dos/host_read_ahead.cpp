#include "dos/host_read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "dos/errors.h"
#include "dos/lookup_threads.h"
#include "dos/subdirectories_ahead.h"

namespace dos {

namespace {

// Each thread reads whole folders, looked up entry by entry, while the walk only sorts and
// writes their lines: it takes six to keep a walk over ordinary folders fed.
constexpr unsigned kMostWorkers = 6;

enum class FolderState { Queued, Reading, Read, Gone };  // Gone: taken, dropped or left to the walk

}  // namespace

struct HostReadAhead::Group {
    struct Folder {
        std::string hostName;
        FolderState state = FolderState::Queued;
        LookupBatch entries;
        std::shared_ptr<Group> subdirectories;  // queued when it was read ahead, until taken
    };
    OwnedFd dir;  // its own descriptor, so that a thread may read on after the walk left
    std::vector<std::uint32_t> place;  // of the folder in the walk's order: the indexes on its way down
    std::vector<Folder> folders;
    std::size_t next = 0;  // the first folder no thread has begun on
    bool dropped = false;

    std::vector<std::uint32_t> placeOf(std::size_t folder) const {
        std::vector<std::uint32_t> at = place;
        at.push_back(static_cast<std::uint32_t>(folder));
        return at;
    }
};

HostReadAhead::HostReadAhead(const ReadAheadLimits& limits) : limits_(limits), mostWorkers_(lookupWorkers(limits.workers, kMostWorkers)) {}

HostReadAhead::~HostReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workWaits_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

std::shared_ptr<HostReadAhead::Group> HostReadAhead::readAhead(int dirFd, std::vector<std::string> hostNames,
                                                               std::vector<std::uint32_t> place) {
    if (hostNames.empty()) return nullptr;
    while (threads_.size() < mostWorkers_) startWorker();
    if (threads_.empty()) return nullptr;
    auto group = std::make_shared<Group>();
    group->dir = OwnedFd(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!group->dir.valid()) return nullptr;
    group->place = std::move(place);
    if (hostNames.size() > limits_.groupFolders) hostNames.resize(limits_.groupFolders);
    for (std::string& name : hostNames) group->folders.push_back({std::move(name), FolderState::Queued, {}, nullptr});
    {
        const std::lock_guard lock(mutex_);
        groups_.push_back(group);
    }
    workWaits_.notify_all();
    return group;
}

HostReadAhead::Taken HostReadAhead::take(Group& group, const std::string& hostName) {
    std::unique_lock lock(mutex_);
    const auto folder = std::find_if(group.folders.begin(), group.folders.end(),
                                     [&](const Group::Folder& f) { return f.hostName == hostName; });
    if (folder == group.folders.end()) return {};
    Taken taken;
    taken.place = group.placeOf(static_cast<std::size_t>(folder - group.folders.begin()));
    folderRead_.wait(lock, [&] {
        if (folder->state == FolderState::Queued) return !limits_.walkWaits || held_ >= limits_.heldBytes;
        return folder->state != FolderState::Reading;
    });
    if (folder->state == FolderState::Read) {
        held_ -= folder->entries.heldBytes();
        taken.entries = std::move(folder->entries);
        taken.subdirectories = std::move(folder->subdirectories);
    }
    folder->state = FolderState::Gone;
    lock.unlock();
    workWaits_.notify_all();
    return taken;
}

void HostReadAhead::drop(Group& group) {
    {
        const std::lock_guard lock(mutex_);
        dropLocked(group);
    }
    workWaits_.notify_all();
}

void HostReadAhead::dropLocked(Group& group) {
    group.dropped = true;
    for (Group::Folder& folder : group.folders) {
        if (folder.state == FolderState::Reading) continue;  // its thread drops it
        if (folder.state == FolderState::Read) held_ -= folder.entries.heldBytes();
        if (folder.subdirectories) dropLocked(*folder.subdirectories);
        folder.state = FolderState::Gone;
        folder.entries = {};
        folder.subdirectories = nullptr;
    }
    std::erase_if(groups_, [&](const auto& g) { return g.get() == &group; });
}

void HostReadAhead::startWorker() {
    try {
        threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        mostWorkers_ = static_cast<unsigned>(threads_.size());  // what the system gave; with none the walk reads all
    }
}

// The folder queued that the walk enters first, marked as being read; null when there is none.
std::shared_ptr<HostReadAhead::Group> HostReadAhead::nextToRead(std::size_t& folder) {
    std::shared_ptr<Group> first;
    std::vector<std::uint32_t> firstPlace;
    for (const auto& group : groups_) {
        Group& g = *group;
        while (g.next < g.folders.size() && g.folders[g.next].state != FolderState::Queued) ++g.next;
        if (g.next == g.folders.size()) continue;
        std::vector<std::uint32_t> place = g.placeOf(g.next);
        if (first && !(place < firstPlace)) continue;
        first = group;
        firstPlace = std::move(place);
    }
    if (!first) return nullptr;
    folder = first->next++;
    first->folders[folder].state = FolderState::Reading;
    return first;
}

void HostReadAhead::work() {
    blockSignalsOfThisThread();
    HostDates dates;
    std::unique_lock lock(mutex_);
    for (;;) {
        std::shared_ptr<Group> group;
        std::size_t folder = 0;
        workWaits_.wait(lock, [&] { return stopping_ || (held_ < limits_.heldBytes && (group = nextToRead(folder))); });
        if (stopping_) return;
        lock.unlock();
        read(group, folder, dates);
        lock.lock();
        folderRead_.notify_all();
    }
}

// Reads one folder, looks its entries up and queues its subdirectories; a folder wider than a
// batch, or one that cannot be read, is left to the walk, which reads it as it always does.
// Called unlocked.
void HostReadAhead::read(const std::shared_ptr<Group>& group, std::size_t folder, HostDates& dates) {
    LookupBatch entries;
    bool read = false;
    OwnedFd dir(::openat(group->dir.get(), group->folders[folder].hostName.c_str(),
                         O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.valid()) {
        HostDirectory names(dir.get());
        try {
            read = names.isOpen() && !fillBatch(names, entries, limits_.folderBound, std::string());
        } catch (const Error&) {
            read = false;
        }
        if (read) entries.lookUp(names.fd(), dates);
    }
    SubdirectoriesAhead ahead(limits_.groupFolders);
    if (read) {
        try {
            entries.handOut([&](const WalkEntry& e) { ahead.note(e); });
        } catch (...) {
            read = false;  // the walk meets the failure when it reads the folder itself
        }
    }
    std::shared_ptr<Group> subdirectories;
    const std::lock_guard lock(mutex_);
    Group::Folder& f = group->folders[folder];
    if (!read || group->dropped) {
        f.state = FolderState::Gone;
        return;
    }
    std::vector<std::string> names = ahead.inOrder();
    if (!names.empty() && groups_.size() < limits_.groups) {
        subdirectories = std::make_shared<Group>();
        subdirectories->dir = std::move(dir);
        subdirectories->place = group->placeOf(folder);
        for (std::string& name : names) subdirectories->folders.push_back({std::move(name), FolderState::Queued, {}, nullptr});
        groups_.push_back(subdirectories);
    }
    f.entries = std::move(entries);
    f.subdirectories = std::move(subdirectories);
    f.state = FolderState::Read;
    held_ += f.entries.heldBytes();
    workWaits_.notify_all();
}

}  // namespace dos
