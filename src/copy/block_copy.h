#pragma once
// The block loop of the file copy: the source is read in blocks of 4096 bytes and each
// block goes to the target exactly as read. A file larger than one block reports the byte
// count of every full block once that block is on file, and every file its size once the
// target is complete and in place; a file of one block or less is read whole and reports
// only its size. A copy that fails thus never shows more than it wrote.

#include <cstdint>
#include <functional>

#include "dos/io.h"

namespace copy {

inline constexpr std::uint64_t kCopyBlockSize = 4096;

enum class CopyOutcome {
    Copied,        // the target is complete and in place
    SourceFailed,  // nothing was handed to the target yet: wrong CD, wrong path, unreadable
    WriteFailed,   // failed once the first block was on its way to the target
};

// Shows a byte count; `final` for the last one, which is the file's size.
using CopyProgress = std::function<void(std::uint64_t bytes, bool final)>;

// Copies the whole source and commits the target. On failure the target is left
// uncommitted (its temporary file goes with the writer).
CopyOutcome copyInBlocks(dos::Reader& source, dos::Writer& target, const CopyProgress& progress);

}  // namespace copy
