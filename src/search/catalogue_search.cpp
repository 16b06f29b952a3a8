#include "search/catalogue_search.h"

#include "dos/line_scan.h"
#include "frame/program_state.h"
#include "search/viewer.h"

using frame::Programm;

namespace search {

void searchCatalogue(Programm& p, const std::string& catalogueName, const dos::CaseBlindFinder& term,
                     ResultFile& result, std::uint64_t& hits, SearchWindow& window) {
    auto catalogue = dos::openHostFile(p.datei(catalogueName), catalogueName);
    dos::scanLines(*catalogue, term, [&](const dos::FoundLine& line) {
        ++hits;
        window.showCount(hits);
        if (hits <= kMostResultLines) result.line(line.start);
        return true;
    }, kResultLineWidth);
}

}  // namespace search
