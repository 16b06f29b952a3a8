#pragma once
// Streams a catalogue and reports each line that holds the term. Lines end with CR LF, CR
// or LF; the text ends at the end of the file or at its first 0x1A. Memory is one buffer of fixed size, whatever the length of the file or of a line.

#include <cstddef>
#include <functional>
#include <string_view>

#include "dos/io.h"
#include "search/case_blind_finder.h"

namespace search {

// How much of a matching line goes into a result file.
inline constexpr std::size_t kResultLineWidth = 80;

// onHit gets the first kResultLineWidth characters of each matching line (the whole line
// when it is shorter), in file order. The term holds no line end (it comes from an input
// field). Throws dos::Error when reading fails.
void scanCatalogue(dos::Reader& reader, const CaseBlindFinder& finder,
                   const std::function<void(std::string_view)>& onHit,
                   std::size_t bufferSize = 256 * 1024);

}  // namespace search
