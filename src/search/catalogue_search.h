#pragma once
// The step both searches share: one catalogue read line by line, every matching line's
// first 80 characters written to the result, each hit counted and shown. Once the hits of
// the run are more than the viewer takes, they are still counted but no longer written:
// the viewer refuses such a result all the same, and the file stays small.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/case_blind_finder.h"
#include "search/result_file.h"
#include "search/search_window.h"

namespace frame {
struct Programm;
}  // namespace frame

namespace search {

// How much of a matching line goes into a result file; the search itself sees the whole line.
inline constexpr std::size_t kResultLineWidth = 80;

// `catalogueName` is a file of the program directory. Throws dos::Error.
void searchCatalogue(frame::Programm& p, const std::string& catalogueName, const dos::CaseBlindFinder& term,
                     ResultFile& result, std::uint64_t& hits, SearchWindow& window);

}  // namespace search
