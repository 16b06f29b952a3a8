// F4: the catalogue of the loaded archive searched, the hits into finde.ein.
#include <string>

#include "dos/cp437.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "search/catalogue_check.h"
#include "search/catalogue_search.h"
#include "search/result_layout.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/viewer.h"

using frame::Programm;

namespace search {

namespace {

constexpr std::size_t kTermFieldWidth = 25;

// The one block of finde.ein, then its end line; the file replaces the old one when whole.
class OneArchiveResult final : public CatalogueResults {
public:
    OneArchiveResult(Programm& p, const std::string& SUCHDATNURARCHIV)
        : p_(p), SUCHDATNURARCHIV_(SUCHDATNURARCHIV), result_(ResultFile::replacing(p.datei(frame::files::kOneArchiveResult),
                                               std::string(frame::files::kOneArchiveResult))) {}

    ResultFile& open(std::size_t) override {
        result_.line(rule(kDoubleRule, kOneArchiveWidths.rule));
        return result_;
    }
    void close(std::size_t) override {
        result_.line(rule(kSingleRule, kOneArchiveWidths.rule));
        result_.line(footerLine(SUCHDATNURARCHIV_, p_.AKTUELL));
        result_.line(rule(kDoubleRule, kOneArchiveWidths.rule));
        result_.line("");
        result_.line(endLine(kOneArchiveWidths.endLineRule));
        result_.line("");
        result_.close();
    }

private:
    Programm& p_;
    const std::string& SUCHDATNURARCHIV_;
    ResultFile result_;
};

void writeOneArchiveResult(Programm& p, const std::string& catalogueName, const std::string& SUCHDATNURARCHIV,
                           SearchWindow& window) {
    OneArchiveResult result(p, SUCHDATNURARCHIV);
    std::uint64_t GEF = 0;  // the hits of this run
    searchCatalogues(p, {catalogueName}, SUCHDATNURARCHIV, result, GEF, window);
}

}  // namespace

void NURARCHIV(Programm& p) {
    const std::string catalogueName = frame::files::catalogue(dos::trimRight(p.AKTUELL));
    if (!frame::files::exists(p.dir, catalogueName)) {
        LIESNICHT(p);
        return;
    }
    std::string& WORT = p.state<SearchState>().WORT;
    SearchWindow window(p);
    // The field shows the last term of either search: the input field keeps a text only
    // when it fills the whole field.
    if (WORT.size() < kTermFieldWidth) WORT.resize(kTermFieldWidth, ' ');
    WORT = window.askTerm(WORT);
    if (WORT.empty()) return;
    writeOneArchiveResult(p, catalogueName, WORT, window);
    TOENE(p);
    window.close();
    showResult(p, frame::files::kOneArchiveResult);
}

}  // namespace search
