#pragma once
// The step both searches share: one catalogue read line by line, every matching line's
// first 80 characters written to the result, each hit counted and shown.

#include <cstdint>
#include <string>

#include "search/case_blind_finder.h"
#include "search/result_file.h"
#include "search/search_window.h"

struct Programm;

namespace search {

// `catalogueName` is a file of the program directory. Throws dos::Error.
void searchCatalogue(Programm& p, const std::string& catalogueName, const CaseBlindFinder& term,
                     ResultFile& result, std::uint64_t& hits, SearchWindow& window);

}  // namespace search
