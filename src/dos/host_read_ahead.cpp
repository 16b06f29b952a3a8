#include "dos/host_read_ahead.h"

#include <fcntl.h>
#include <sys/resource.h>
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
        std::unique_ptr<LookupBatch> entries;  // once read
        std::shared_ptr<Group> subdirectories;  // queued when it was read ahead, until taken
    };
    OwnedFd dir;  // its own descriptor, so that a thread may read on after the walk left
    std::vector<std::uint32_t> place;  // of the folder in the walk's order: the indexes on its way down
    std::vector<Folder> folders;
    std::size_t next = 0;  // the first folder no thread has begun on
    bool dropped = false;

    // The group of the folder `dir` at `place`, its subdirectories `hostNames` queued.
    static std::shared_ptr<Group> queued(OwnedFd dir, std::vector<std::uint32_t> place, std::vector<std::string> hostNames) {
        auto group = std::make_shared<Group>();
        group->dir = std::move(dir);
        group->place = std::move(place);
        for (std::string& name : hostNames) group->folders.push_back({std::move(name), FolderState::Queued, nullptr, nullptr});
        return group;
    }

    std::vector<std::uint32_t> placeOf(std::size_t folder) const {
        std::vector<std::uint32_t> at = place;
        at.push_back(static_cast<std::uint32_t>(folder));
        return at;
    }
};

namespace {

// Each group holds a descriptor: a quarter of what the process may open at most, so that the
// walk's own folders always find one.
std::size_t groupsWithin(std::size_t asked) {
    struct rlimit open;
    if (::getrlimit(RLIMIT_NOFILE, &open) != 0 || open.rlim_cur == RLIM_INFINITY) return asked;
    return std::min<std::size_t>(asked, open.rlim_cur / 4);
}

// Whether the walk enters folder `a` of group `ga` before folder `b` of group `gb`: it goes down
// the tree in order, so the one whose places on the way down come first.
bool entersBefore(const HostReadAhead::Group& ga, std::size_t a, const HostReadAhead::Group& gb, std::size_t b) {
    const std::size_t aLength = ga.place.size() + 1, bLength = gb.place.size() + 1;
    for (std::size_t i = 0; i < std::min(aLength, bLength); ++i) {
        const std::size_t x = i < ga.place.size() ? ga.place[i] : a, y = i < gb.place.size() ? gb.place[i] : b;
        if (x != y) return x < y;
    }
    return aLength < bLength;
}

}  // namespace

HostReadAhead::HostReadAhead(const ReadAheadLimits& limits)
    : limits_(limits), mostWorkers_(lookupWorkers(limits.workers, kMostWorkers)), mostGroups_(groupsWithin(limits.groups)) {}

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
    OwnedFd dir(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!dir.valid()) return nullptr;
    if (hostNames.size() > limits_.groupFolders) hostNames.resize(limits_.groupFolders);
    auto group = Group::queued(std::move(dir), std::move(place), std::move(hostNames));
    {
        const std::lock_guard lock(mutex_);
        if (groups_.size() >= mostGroups_) return nullptr;
        groups_.push_back(group);
    }
    workWaits_.notify_all();
    return group;
}

HostReadAhead::Taken HostReadAhead::take(Group& group, const std::string& hostName) {
    std::unique_lock lock(mutex_);
    const auto folder = std::find_if(group.folders.begin(), group.folders.end(),
                                     [&](const Group::Folder& f) { return f.hostName == hostName; });
    Taken taken;
    // One not among those read ahead comes after them all.
    taken.place = group.placeOf(static_cast<std::size_t>(folder - group.folders.begin()));
    if (folder == group.folders.end()) return taken;
    folderRead_.wait(lock, [&] {
        if (folder->state == FolderState::Queued) return !limits_.walkWaits || held_ >= limits_.heldBytes;
        return folder->state != FolderState::Reading;
    });
    if (folder->state == FolderState::Read) {
        held_ -= folder->entries->heldBytes();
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
        if (folder.state == FolderState::Read) held_ -= folder.entries->heldBytes();
        if (folder.subdirectories) dropLocked(*folder.subdirectories);
        folder.state = FolderState::Gone;
        folder.entries = nullptr;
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
    for (const auto& group : groups_) {
        Group& g = *group;
        while (g.next < g.folders.size() && g.folders[g.next].state != FolderState::Queued) ++g.next;
        if (g.next == g.folders.size()) continue;
        if (!first || entersBefore(g, g.next, *first, first->next)) first = group;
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
    auto entries = std::make_unique<LookupBatch>();
    bool read = false;
    OwnedFd dir(::openat(group->dir.get(), group->folders[folder].hostName.c_str(),
                         O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.valid()) {
        HostDirectory names(dir.get());
        try {
            read = names.isOpen() && !fillBatch(names, *entries, limits_.folderBound, std::string());
        } catch (const Error&) {
            read = false;
        }
        if (read) entries->lookUp(names.fd(), dates);
    }
    SubdirectoriesAhead ahead(limits_.groupFolders);
    if (read) {
        try {
            entries->handOut([&](const WalkEntry& e) { ahead.note(e); });
        } catch (...) {
            read = false;  // the walk meets the failure when it reads the folder itself
        }
    }
    std::vector<std::string> subdirectoryNames = ahead.inOrder();
    std::shared_ptr<Group> subdirectories;
    const std::lock_guard lock(mutex_);
    Group::Folder& f = group->folders[folder];
    if (!read || group->dropped) {
        f.state = FolderState::Gone;
        return;
    }
    // Half the groups are left to the folders the walk reads itself, so that a walk deep down
    // is read ahead too while the threads' own groups wait far ahead.
    if (!subdirectoryNames.empty() && groups_.size() < mostGroups_ / 2) {
        subdirectories = Group::queued(std::move(dir), group->placeOf(folder), std::move(subdirectoryNames));
        groups_.push_back(subdirectories);
    }
    f.entries = std::move(entries);
    f.subdirectories = std::move(subdirectories);
    f.state = FolderState::Read;
    held_ += f.entries->heldBytes();
    workWaits_.notify_all();
}

}  // namespace dos
