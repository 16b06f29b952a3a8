#pragma once
// Scans many text files for one term at once and hands what was found on in file order and
// line order, as one scan after another would. The files are cut into stretches of whole
// lines, and the threads scan the stretches side by side, the next ones in order. What a
// thread finds ahead of the stretch being handed on waits in blocks, all of them together
// bounded in size; a thread that finds more waits until the blocks are taken, and no
// thread starts a stretch far ahead of the one handed on, so memory stays bounded however
// many files and hits there are. (The caller, which scans a stretch now and then where
// hits are rare, never waits: what one stretch of it finds is held whatever the bound, so
// its stretches are the shortest.)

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

// Appends the output for one found line of file `index` to `out`. Runs on the scanning
// threads, several at once, so it may only read what it shares with them.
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
    // lines of one stretch no more than this many go to the formatter, and none once this
    // many were handed on; the others are only counted. A caller that keeps no more lines
    // than this, over all files, loses nothing.
    std::uint64_t formattedLines = UINT64_MAX;
    // The threads started; where hits are rare, the caller scans stretches besides them.
    unsigned threads = 8;
    std::uint64_t stretchBytes = 1024 * 1024;  // a file is cut into stretches of at most this,
    std::uint64_t shortestStretch = 128 * 1024;  // and at least this, where hits are many
    std::size_t scanBuffer = 128 * 1024;       // each thread's read buffer (see scanLines)
    std::size_t blockBytes = 64 * 1024;        // a block is handed on once it holds this much
    std::uint64_t blockLines = 4096;           // or this many lines
    std::size_t blocksPerStretch = 2;          // the stretch handed on waits while this many wait
    // Each other stretch waits while its blocks and those of the stretches before it hold this.
    std::size_t heldBytes = 2 * 1024 * 1024;
    std::size_t stretchesAhead = 64;           // stretches started, the one handed on included
};

// The threads a scan uses: as many as the processors and the options allow.
unsigned scanThreads(const ParallelScanOptions& options = {});

// Scans every file for `term` as scanLines does. A file that cannot be read is handed on
// as an error and the others are still scanned. An exception thrown by `hits` stops the
// threads and goes on to the caller.
void scanFilesInOrder(const std::vector<ScannedFile>& files, std::string_view term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options = {});
// The same with the caller's finder, one that folds another code page's letters.
void scanFilesInOrder(const std::vector<ScannedFile>& files, const CaseBlindFinder& term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options = {});

}  // namespace scan
