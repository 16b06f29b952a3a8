#pragma once
// Streams a text file (a catalogue, a path listing) and hands on each line that holds a
// term, case-blind. Lines end with CR LF, CR or LF; the text ends at the end of the file or
// at its first 0x1A. The term is looked for in the whole line, however long; memory is one
// buffer of fixed size whatever the length of the file or of a line, so of a very long
// line only its start is kept.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/case_blind_finder.h"
#include "dos/io.h"

namespace scan {

// A line that holds the term: its first characters, at most the hold, without the line end.
struct FoundLine {
    std::string_view start;
    bool whole;  // `start` is the whole line
};

// Called for each line that holds the term, in file order; false ends the scan there.
using FoundLineVisitor = std::function<bool(const FoundLine&)>;

// How much of a found line is kept by default: far more than any path or description line.
inline constexpr std::size_t kLineHold = 64 * 1024;
// A scan's buffer holds this much more than it reads into, to start the reads on a cache line.
inline constexpr std::size_t kScanBufferAlignment = 64;

// The term is not empty; one holding a line end or the end-of-text mark finds nothing.
// True when the end-of-text mark ended the text. Throws dos::Error when reading fails.
bool scanLines(dos::Reader& reader, const CaseBlindFinder& term, const FoundLineVisitor& onLine,
               std::size_t hold = kLineHold, std::size_t bufferSize = 256 * 1024);
// The same with a read buffer the caller keeps from one scan to the next; it is made
// larger where the term and the hold need more.
bool scanLines(dos::Reader& reader, const CaseBlindFinder& term, const FoundLineVisitor& onLine, std::size_t hold,
               std::vector<char>& buffer);
// The same for a host file; `name` is its DOS name for messages. Throws dos::Error.
void scanLines(const std::filesystem::path& file, const std::string& name, std::string_view term,
               const FoundLineVisitor& onLine, std::size_t hold = kLineHold);

}  // namespace scan
