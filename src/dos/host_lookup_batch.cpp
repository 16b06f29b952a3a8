#include "dos/host_lookup_batch.h"

#include <sys/stat.h>

#include <cerrno>

#include "dos/errors.h"
#include "dos/host_names.h"

namespace dos {

EntryDate HostDates::of(std::time_t seconds) {
    Kept& kept = kept_[static_cast<std::uint64_t>(seconds) % kept_.size()];
    if (!kept.known || kept.seconds != seconds) kept = {seconds, entryDateOfHostTime(seconds), true};
    return kept.date;
}

void LookupBatch::clear() {
    hostNames_.clear();
    entries_.clear();
    failure_ = nullptr;
}

void LookupBatch::add(std::string_view hostName) {
    Looked& entry = entries_.emplace_back();
    entry.hostAt = static_cast<std::uint32_t>(hostNames_.size());
    entry.hostLength = static_cast<std::uint16_t>(hostName.size());
    hostNames_ += hostName;
    hostNames_ += '\0';
}

void LookupBatch::lookUp(int dirFd, HostDates& dates) noexcept {
    try {
        shownNames_.clear();
        shownNames_.reserve(hostNames_.size());  // a shown name is never longer than its host name
        for (Looked& entry : entries_) lookUp(dirFd, entry, dates);
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void LookupBatch::handOut(const std::function<void(const WalkEntry&)>& each) const {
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

// A symbolic link is an entry of its own: what it points to is never looked at.
void LookupBatch::lookUp(int dirFd, Looked& entry, HostDates& dates) {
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

bool fillBatch(HostDirectory& entries, LookupBatch& batch, const LookupBatchBound& bound, const std::string& dosName) {
    while (!batch.full(bound)) {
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

}  // namespace dos
