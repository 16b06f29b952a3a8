// F5: the catalogues of all archives searched for one term, the hits into finde.dat.
#include <optional>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "search/catalogue_check.h"
#include "search/catalogue_search.h"
#include "search/result_layout.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/searched_catalogues.h"
#include "search/viewer.h"

using frame::Programm;

namespace search {

namespace {

// ALLESUCHEN, for each catalogue in slot order: the block of one archive, its hits between
// two rules, the footer pointing up at them. The catalogues are read side by side; each
// block is appended once its hits are all there.
class ALLESUCHEN final : public CatalogueResults {
public:
    ALLESUCHEN(Programm& p, const std::vector<SearchedCatalogue>& catalogues, const std::string& WORT)
        : p_(p), catalogues_(catalogues), WORT_(WORT) {}

    ResultFile& open(std::size_t) override {
        result_.emplace(ResultFile::appendingTo(p_.datei(frame::files::kAllArchivesResult),
                                                std::string(frame::files::kAllArchivesResult)));
        result_->line(rule(kDoubleRule, kAllArchivesWidths.rule));
        return *result_;
    }
    void close(std::size_t index) override {
        result_->line(rule(kSingleRule, kAllArchivesWidths.rule));
        result_->line(footerLine(WORT_, dos::removeBlanks(catalogues_[index].slotName)));
        result_->line(rule(kDoubleRule, kAllArchivesWidths.rule));
        result_->close();
    }

private:
    Programm& p_;
    const std::vector<SearchedCatalogue>& catalogues_;
    const std::string& WORT_;
    std::optional<ResultFile> result_;
};

void searchAllSlots(Programm& p, const std::string& WORT, SearchWindow& window) {
    const std::vector<SearchedCatalogue> catalogues = searchedCatalogues(p.dir);
    std::vector<std::string> names;
    for (const SearchedCatalogue& catalogue : catalogues) names.push_back(catalogue.catalogueName);
    ALLESUCHEN blocks(p, catalogues, WORT);
    std::uint64_t GEFUNDEN = 0;  // the hits of this run
    searchCatalogues(p, names, WORT, blocks, GEFUNDEN, window);
    dos::appendTextFile(p.datei(frame::files::kAllArchivesResult), {endLine(kAllArchivesWidths.endLineRule), ""});
}

}  // namespace

void ALLEKATALOGE(Programm& p) {
    frame::files::removeResults(p.dir);
    if (!frame::files::anyMatches(p.dir, frame::files::kAnyCatalogue)) {
        LIESNICHT(p);
        return;
    }
    SearchState& state = p.state<SearchState>();
    SearchWindow window(p);
    state.WORT = window.askTerm(state.ALLEWORT);
    if (state.WORT.empty()) return;
    searchAllSlots(p, state.WORT, window);
    TOENE(p);
    window.close();
    if (!frame::files::exists(p.dir, frame::files::kAllArchivesResult)) {
        LOESCHEN(p);
        return;
    }
    showResult(p, frame::files::kAllArchivesResult);
}

}  // namespace search
