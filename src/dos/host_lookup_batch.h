#pragma once
// A run of a host directory's entries looked up by name: first only their host names as the
// directory gave them, then, from one stat each (never through a symbolic link), what each
// is, a regular file's size and its modification date.

#include <array>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drive.h"
#include "dos/entry_date.h"
#include "dos/host_directory.h"

namespace dos {

// Where a batch ends: at `entries` entries or `nameBytes` bytes of host names.
struct LookupBatchBound {
    std::size_t entries = 256;
    std::size_t nameBytes = 8 << 10;
};

// Host times as dates, the last few hundred kept, one set for each thread: the entries of a
// folder often share their times, and the conversion takes the C library's time-zone lock,
// on which threads converting at once would queue.
class HostDates {
public:
    EntryDate of(std::time_t seconds);

private:
    struct Kept {
        std::time_t seconds = 0;
        EntryDate date;
        bool known = false;
    };
    std::array<Kept, 251> kept_{};
};

class LookupBatch {
public:
    bool empty() const { return entries_.empty(); }
    bool full(const LookupBatchBound& bound) const {
        return entries_.size() >= bound.entries || hostNames_.size() >= bound.nameBytes;
    }
    // The bytes it holds, for a bound on what is held.
    std::size_t heldBytes() const {
        return hostNames_.capacity() + shownNames_.capacity() + entries_.capacity() * sizeof(Looked);
    }
    void clear();
    void add(std::string_view hostName);

    // Looks each entry up in the directory `dirFd`; what fails here is thrown by handOut().
    void lookUp(int dirFd, HostDates& dates) noexcept;

    // Hands the entries found to `each`, in their order, those gone meanwhile left out.
    void handOut(const std::function<void(const WalkEntry&)>& each) const;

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

    void lookUp(int dirFd, Looked& entry, HostDates& dates);

    std::string hostNames_;  // each ended by a NUL for the lookup
    std::vector<Looked> entries_;
    std::string shownNames_;
    std::string scratch_;
    std::exception_ptr failure_;
};

// Reads names into `batch` until it is full; false when the directory ended first. Throws
// dos::Error (named `dosName`) when the directory cannot be read.
bool fillBatch(HostDirectory& entries, LookupBatch& batch, const LookupBatchBound& bound, const std::string& dosName);

}  // namespace dos
