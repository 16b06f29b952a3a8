#pragma once
// Scans many text files for one term at once and hands what was found on in file order and
// line order, as one scan after another would. The files are cut into chunks of whole lines,
// numbered in file order; the threads claim the numbers in order and each fills the slot of
// its chunk (scan/chunk_window.h) with the found lines already formatted as the caller wants
// them, so the caller only hands them on. The caller takes the slots in order. Memory stays
// bounded however many files and hits there are.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/line_scan.h"

namespace scan {

struct ScannedFile {
    std::filesystem::path path;
    std::string name;  // its DOS name, for messages
};

// What the found lines of one file made, a block at a time.
struct HitBlock {
    std::string_view bytes;      // what the formatter appended for the lines it was given
    std::uint64_t lines = 0;     // the found lines in the block
    std::uint64_t cutLines = 0;  // of them, those longer than the hold
};

// Appends the output for one found line of file `index` to `out`: at most
// kFormattedPerByte bytes for each byte of the line and kFormattedHead bytes besides. Runs on
// the scanning threads, several at once, so it may only read what it shares with them. With
// one thread it is called in file order and line order.
inline constexpr std::size_t kFormattedPerByte = 4;  // three for UTF-8, and a JSON escape
inline constexpr std::size_t kFormattedHead = 1024;  // the archive's name, the box, the entry
using HitFormatter = std::function<void(std::size_t index, const FoundLine& line, std::string& out)>;

// Receives, on the calling thread and in file order, each file's start, its blocks and
// its end.
class OrderedHits {
public:
    virtual ~OrderedHits() = default;
    virtual void started(std::size_t index) { (void)index; }
    virtual void block(std::size_t index, const HitBlock& block) = 0;
    // `error` is null when the file was read to its end; otherwise what its scan threw,
    // after the blocks of the lines found before.
    virtual void ended(std::size_t index, std::exception_ptr error) = 0;
};

struct ParallelScanOptions {
    std::size_t hold = kLineHold;  // found lines are cut to this
    // Only the first this many found lines of the whole scan are needed formatted: of the
    // lines of one chunk no more than this many go to the formatter, and none once this
    // many were handed on; the others are only counted. A caller that keeps no more lines
    // than this, over all files, loses nothing.
    std::uint64_t formattedLines = UINT64_MAX;
    // The threads: 0 for one per processor the process may run on. Either way no more than
    // the memory allows.
    unsigned threads = 0;
    // A file is cut into chunks of at least this and at most the longest, as long as their
    // formatted lines fill about half a slot.
    std::uint64_t chunkBytes = 64 * 1024;
    std::uint64_t longestChunk = 8 * 1024 * 1024;
    std::size_t scanBuffer = 64 * 1024;      // each thread's read buffer (see scanLines)
    // A slot holds at most this much of its chunk's formatted lines (or one line, where
    // that is more); a line that would not fit goes on once the caller took those before
    // it. Chunks are cut so that their lines mostly fit: only a denser chunk waits for the
    // caller, and memory never grows with the hits.
    std::size_t slotBytes = 256 * 1024;
};

// The threads a scan for a term of `termSize` bytes uses: as many as the options, the
// processors and the memory allow.
unsigned scanThreads(const ParallelScanOptions& options, std::size_t termSize);

// Scans every file for `term` as scanLines does. A file that cannot be read is handed on
// as an error and the others are still scanned. An exception thrown by `hits` stops the
// threads and goes on to the caller.
void scanFilesInOrder(const std::vector<ScannedFile>& files, std::string_view term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options = {});
// The same with the caller's finder, one that folds another code page's letters.
void scanFilesInOrder(const std::vector<ScannedFile>& files, const CaseBlindFinder& term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options = {});

}  // namespace scan
