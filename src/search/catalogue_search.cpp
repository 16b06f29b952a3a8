#include "search/catalogue_search.h"

#include "search/catalogue_scan.h"
#include "frame/programm.h"

namespace search {

void searchCatalogue(Programm& p, const std::string& catalogueName, const CaseBlindFinder& term,
                     ResultFile& result, std::uint64_t& hits, SearchWindow& window) {
    auto catalogue = dos::openHostFile(p.datei(catalogueName), catalogueName);
    scanCatalogue(*catalogue, term, [&](std::string_view line) {
        ++hits;
        window.showCount(hits);
        result.line(line);
    });
}

}  // namespace search
