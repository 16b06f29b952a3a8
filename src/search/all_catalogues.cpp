// F5: the catalogues of all archives searched for one term, the hits into finde.dat.
#include <string>

#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "search/catalogue_check.h"
#include "search/catalogue_search.h"
#include "search/result_layout.h"
#include "search/run_counter.h"
#include "search/search.h"
#include "search/searched_catalogues.h"
#include "search/viewer.h"

using frame::Programm;

namespace search {

namespace {

// The block of one archive: its hits between two rules, the footer pointing up at them.
void ALLESUCHEN(Programm& p, const std::string& catalogueName, const std::string& cdName,
                const dos::CaseBlindFinder& term, SearchWindow& window) {
    ResultFile result = ResultFile::appendingTo(p.datei(frame::files::kAllArchivesResult), std::string(frame::files::kAllArchivesResult));
    result.line(rule(kDoubleRule, kAllArchivesWidths.rule));
    searchCatalogue(p, catalogueName, term, result, p.GEFUNDEN, window);
    result.line(rule(kSingleRule, kAllArchivesWidths.rule));
    result.line(footerLine(p.WORT, cdName));
    result.line(rule(kDoubleRule, kAllArchivesWidths.rule));
    result.close();
}

void searchAllSlots(Programm& p, SearchWindow& window) {
    const dos::CaseBlindFinder term(p.WORT);
    for (const SearchedCatalogue& catalogue : searchedCatalogues(p.dir))
        ALLESUCHEN(p, catalogue.catalogueName, dos::removeBlanks(catalogue.slotName), term, window);
    dos::appendTextFile(p.datei(frame::files::kAllArchivesResult), {endLine(kAllArchivesWidths.endLineRule), ""});
}

}  // namespace

void ALLEKATALOGE(Programm& p) {
    frame::files::removeResults(p.dir);
    if (!frame::files::anyMatches(p.dir, frame::files::kAnyCatalogue)) {
        LIESNICHT(p);
        return;
    }
    SearchWindow window(p);
    p.WORT = window.askTerm(p.ALLEWORT);
    if (p.WORT.empty()) return;
    {
        const RunCounter hits(p.GEFUNDEN);
        searchAllSlots(p, window);
    }
    TOENE(p);
    window.close();
    if (!frame::files::exists(p.dir, frame::files::kAllArchivesResult)) {
        LOESCHEN(p);
        return;
    }
    showResult(p, frame::files::kAllArchivesResult);
}

}  // namespace search
