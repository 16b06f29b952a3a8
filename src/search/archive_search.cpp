// F4: the catalogue of the loaded archive searched, the hits into finde.ein.
#include <string>

#include "dos/cp437.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "search/catalogue_check.h"
#include "search/catalogue_search.h"
#include "search/result_layout.h"
#include "search/run_counter.h"
#include "search/search.h"
#include "search/viewer.h"

using frame::Programm;

namespace search {

namespace {

constexpr std::size_t kTermFieldWidth = 25;

// The one block of finde.ein, then its end line; the file replaces the old one when whole.
class OneArchiveResult final : public CatalogueResults {
public:
    explicit OneArchiveResult(Programm& p)
        : p_(p), result_(ResultFile::replacing(p.datei(frame::files::kOneArchiveResult),
                                               std::string(frame::files::kOneArchiveResult))) {}

    ResultFile& open(std::size_t) override {
        result_.line(rule(kDoubleRule, kOneArchiveWidths.rule));
        return result_;
    }
    void close(std::size_t) override {
        result_.line(rule(kSingleRule, kOneArchiveWidths.rule));
        result_.line(footerLine(p_.SUCHDATNURARCHIV, p_.AKTUELL));
        result_.line(rule(kDoubleRule, kOneArchiveWidths.rule));
        result_.line("");
        result_.line(endLine(kOneArchiveWidths.endLineRule));
        result_.line("");
        result_.close();
    }

private:
    Programm& p_;
    ResultFile result_;
};

void writeOneArchiveResult(Programm& p, const std::string& catalogueName, SearchWindow& window) {
    OneArchiveResult result(p);
    searchCatalogues(p, {catalogueName}, p.SUCHDATNURARCHIV, result, p.GEF, window);
}

}  // namespace

void NURARCHIV(Programm& p) {
    const std::string catalogueName = frame::files::catalogue(dos::trimRight(p.AKTUELL));
    if (!frame::files::exists(p.dir, catalogueName)) {
        LIESNICHT(p);
        return;
    }
    SearchWindow window(p);
    // The field shows the last term of either search: the input field keeps a text only
    // when it fills the whole field.
    if (p.WORT.size() < kTermFieldWidth) p.WORT.resize(kTermFieldWidth, ' ');
    p.WORT = window.askTerm(p.WORT);
    p.SUCHDATNURARCHIV = p.WORT;
    if (p.SUCHDATNURARCHIV.empty()) return;
    {
        const RunCounter hits(p.GEF);
        writeOneArchiveResult(p, catalogueName, window);
    }
    TOENE(p);
    window.close();
    showResult(p, frame::files::kOneArchiveResult);
}

}  // namespace search
