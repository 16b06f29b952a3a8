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

void writeOneArchiveResult(Programm& p, const std::string& catalogueName, SearchWindow& window) {
    ResultFile result = ResultFile::replacing(p.datei(frame::files::kOneArchiveResult), std::string(frame::files::kOneArchiveResult));
    result.line(rule(kDoubleRule, kOneArchiveWidths.rule));
    searchCatalogue(p, catalogueName, dos::CaseBlindFinder(p.SUCHDATNURARCHIV), result, p.GEF, window);
    result.line(rule(kSingleRule, kOneArchiveWidths.rule));
    result.line(footerLine(p.SUCHDATNURARCHIV, p.AKTUELL));
    result.line(rule(kDoubleRule, kOneArchiveWidths.rule));
    result.line("");
    result.line(endLine(kOneArchiveWidths.endLineRule));
    result.line("");
    result.close();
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
