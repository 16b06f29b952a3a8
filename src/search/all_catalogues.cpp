// F5: the catalogues of all archives searched for one term, the hits into finde.dat. On a
// shelf, all archives are those of every box.
#include <optional>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "frame/shelf.h"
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

// A catalogue of the search and the name its footer gives the archive: the CD name, on a
// shelf "02/NAME", as the command line names it too.
struct FooterCatalogue {
    scan::ScannedFile file;
    std::string archive;
};

// The catalogues in slot order; on a shelf those of every box, in box order.
std::vector<FooterCatalogue> cataloguesOf(Programm& p) {
    std::vector<FooterCatalogue> found;
    auto addBox = [&](const std::filesystem::path& dir, const std::string& label) {
        for (const SearchedCatalogue& catalogue : searchedCatalogues(dir)) {
            const std::string name = dos::removeBlanks(catalogue.slotName);
            found.push_back({{frame::files::path(dir, catalogue.catalogueName), catalogue.catalogueName},
                             label.empty() ? name : label + "/" + name});
        }
    };
    if (p.shelf.empty()) addBox(p.dir, {});
    for (const frame::shelf::ShelfBox& box : p.shelf.empty() ? std::vector<frame::shelf::ShelfBox>() : frame::shelf::boxesOf(p.shelf))
        addBox(box.dir, box.label);
    return found;
}

bool anyCatalogue(Programm& p) {
    if (p.shelf.empty()) return frame::files::anyMatches(p.dir, frame::files::kAnyCatalogue);
    for (const frame::shelf::ShelfBox& box : frame::shelf::boxesOf(p.shelf))
        if (frame::files::anyMatches(box.dir, frame::files::kAnyCatalogue)) return true;
    return false;
}

// ALLESUCHEN, for each catalogue in slot order: the block of one archive, its hits between
// two rules, the footer pointing up at them. The catalogues are read side by side; each
// block is appended once its hits are all there.
class ALLESUCHEN final : public CatalogueResults {
public:
    ALLESUCHEN(Programm& p, const std::vector<FooterCatalogue>& catalogues, const std::string& WORT)
        : p_(p), catalogues_(catalogues), WORT_(WORT) {}

    ResultFile& open(std::size_t) override {
        result_.emplace(ResultFile::appendingTo(p_.datei(frame::files::kAllArchivesResult),
                                                std::string(frame::files::kAllArchivesResult)));
        result_->line(rule(kDoubleRule, kAllArchivesWidths.rule));
        return *result_;
    }
    void close(std::size_t index) override {
        result_->line(rule(kSingleRule, kAllArchivesWidths.rule));
        result_->line(footerLine(WORT_, catalogues_[index].archive));
        result_->line(rule(kDoubleRule, kAllArchivesWidths.rule));
        result_->close();
    }

private:
    Programm& p_;
    const std::vector<FooterCatalogue>& catalogues_;
    const std::string& WORT_;
    std::optional<ResultFile> result_;
};

void searchAllSlots(Programm& p, const std::string& WORT, SearchWindow& window) {
    const std::vector<FooterCatalogue> catalogues = cataloguesOf(p);
    std::vector<scan::ScannedFile> files;
    for (const FooterCatalogue& catalogue : catalogues) files.push_back(catalogue.file);
    ALLESUCHEN blocks(p, catalogues, WORT);
    std::uint64_t GEFUNDEN = 0;  // the hits of this run
    searchCatalogueFiles(p, files, WORT, blocks, GEFUNDEN, window);
    dos::appendTextFile(p.datei(frame::files::kAllArchivesResult), {endLine(kAllArchivesWidths.endLineRule), ""});
}

}  // namespace

void ALLEKATALOGE(Programm& p) {
    frame::files::removeResults(p.dir);
    if (!anyCatalogue(p)) {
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
