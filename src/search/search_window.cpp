#include "search/search_window.h"

#include "dos/cp437.h"
#include "frame/program_state.h"

using frame::Programm;

namespace search {

namespace {
constexpr std::uint8_t kWindowAttr = 0x5F;  // bright white on magenta
constexpr std::uint8_t kCountAttr = 0x5E;   // yellow on magenta
constexpr int kFieldWidth = 25;
}  // namespace

SearchWindow::SearchWindow(Programm& p) : p_(p), window_(p.tk, 9, 23, 6, 42, kWindowAttr, 2, 2) {
    p.tk.PRINTF(10, 26, dos::cp437("Bitte geben Sie den Suchbegriff ein:"), kWindowAttr);
    p.tk.PRINTF(14, 26, dos::cp437("Nur <Return>-Taste = Abbruch"), kWindowAttr);
}

std::string SearchWindow::askTerm(std::string& field) {
    p_.tk.DBINP(12, 26, field, kFieldWidth);
    return dos::removeBlanks(field);
}

void SearchWindow::showCount(std::uint64_t hits) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here.
    std::string text = " ";
    text += std::to_string(hits);
    text += dos::cp437(" mal vorhanden");
    p_.tk.PRINTF(13, 26, text, kCountAttr);
    p_.tk.pc().presentIfDue();
}

}  // namespace search
