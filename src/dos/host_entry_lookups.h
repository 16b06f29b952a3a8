#pragma once
// The entries of a host directory each looked up by name (one stat, never through a
// symbolic link), for a listing that keeps each entry's size and date beside it. A lookup
// costs more than reading the name, so a wide directory is looked up in batches by a few
// threads of its own while the caller reads on and hands out the batches already looked
// up, in the directory's order. A directory of one batch or less is looked up on the
// caller's thread, where starting threads would cost more than they save.

#include <cstddef>
#include <functional>
#include <string>

#include "dos/drive.h"

namespace dos {

// What the lookups of one directory may take. A batch ends at `batchEntries` entries or
// `batchNameBytes` bytes of host names; a directory of one batch is looked up on the
// caller's thread, a wider one by the caller and up to `workers` threads (0: one for each
// core but the caller's, at most four), at most `ringBatches` batches held at once: under
// 2 MiB however wide the directory.
struct HostLookupLimits {
    std::size_t batchEntries = 256;
    std::size_t batchNameBytes = 8 << 10;
    std::size_t ringBatches = 64;
    unsigned workers = 0;
};

// Hands each entry of the open directory `dirFd` to `each`, in the directory's order, with
// its shown name (and its host name as the place where that differs), its kind and, from
// the same lookup, a regular file's size and the modification date: "." and ".." left out,
// and an entry gone by the time it is looked up too. Throws dos::Error (named `dosName`)
// when the directory cannot be read, and what `each` throws; no thread outlives the call.
void readLookedUpEntries(int dirFd, const std::string& dosName, const std::function<void(const WalkEntry&)>& each,
                         const HostLookupLimits& limits = {});

}  // namespace dos
