#pragma once
// The step both searches share: catalogues read line by line, several at once, every
// matching line's first 80 characters written to the result in catalogue order and line
// order, each hit counted and shown. Once the hits of the run are more than the viewer
// takes, they are still counted but no longer written: the viewer refuses such a result
// all the same, and the file stays small.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scan/parallel_scan.h"
#include "search/result_file.h"
#include "search/search_window.h"

namespace frame {
struct Programm;
}  // namespace frame

namespace search {

// How much of a matching line goes into a result file; the search itself sees the whole line.
inline constexpr std::size_t kResultLineWidth = 80;

// What a search writes around the hits of each catalogue, in catalogue order.
class CatalogueResults {
public:
    virtual ~CatalogueResults() = default;
    // Before the hits of catalogue `index`: the result they go to.
    virtual ResultFile& open(std::size_t index) = 0;
    // After them.
    virtual void close(std::size_t index) = 0;
};

// The catalogue files, on a shelf those of every box. Throws dos::Error.
void searchCatalogueFiles(frame::Programm& p, const std::vector<scan::ScannedFile>& catalogues, const std::string& term,
                          CatalogueResults& results, std::uint64_t& hits, SearchWindow& window);
// `catalogueNames` are files of the program directory. Throws dos::Error.
void searchCatalogues(frame::Programm& p, const std::vector<std::string>& catalogueNames, const std::string& term,
                      CatalogueResults& results, std::uint64_t& hits, SearchWindow& window);

}  // namespace search
