// F2: the copy run. Each typed name, with the archive's suffix, is looked up in the loaded
// archive's listing as "\NAME.SUF"; the first line holding it is the file copied from the
// CD into the target directory. The run asks for names until one is left empty.

#include <optional>
#include <string>

#include "copy/copy.h"
#include "copy/copy_target.h"
#include "copy/copy_window.h"
#include "copy/loaded_archive.h"
#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "frame/remembered_disc.h"
#include "pc/music.h"
#include "toolkit/toolkit.h"

using frame::Programm;

namespace copy {

using dos::cp437;

namespace {

constexpr const char* kNotFoundTune = "T255L64MLO1CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32";

// ".ZIP" from the filter file's "*.ZIP"; a two-letter suffix keeps its trailing blank here.
std::string suffixInForce(Programm& p) {
    const std::string filterFile = frame::files::filterFile(p.AKTUELL);
    if (!frame::files::exists(p.dir, filterFile)) return ".ZIP";
    const std::string line = frame::files::lineRead(p.dir, filterFile);
    return line.size() > 1 ? line.substr(1, 4) : std::string();
}

// The suffix in force, shown beside the name field.
std::string showPrompt(Programm& p) {
    p.tk.PRINTF(kPromptRow, kTextCol, "<ESC> ABBRUCH", kCopyWindowAttr);
    p.AKTUELL = dos::removeBlanks(p.AKTUELL);
    std::string SUFFI = suffixInForce(p);
    p.tk.PRINTF(kPromptRow, kSuffixCol, SUFFI, 0x75);
    return SUFFI;
}

// The name to copy, made once from what was typed.
struct CopyName {
    std::string SUCHDATEII;  // the name with the suffix, blanks removed, upper-cased: DOOM.ZIP
    std::string SUCHDATEI;   // the search text as such.$$$ holds it: \DOOM.ZIP
    // The search text as an item read gives it back from such.$$$ (up to a comma).
    std::string searchText() const { return dos::itemRead(SUCHDATEI); }
};

// Nothing when the name is left empty. The search text is written to such.$$$.
std::optional<CopyName> askName(Programm& p, const std::string& SUFFI) {
    std::string SUCH;
    p.tk.DBINP(kPromptRow, kNameCol, SUCH, kNameWidth);
    const std::string name = dos::removeBlanks(SUCH);
    if (name.empty()) return std::nullopt;
    CopyName copyName;
    copyName.SUCHDATEII = dos::upcase(dos::removeBlanks(name + SUFFI));
    copyName.SUCHDATEI = "\\" + copyName.SUCHDATEII;
    frame::files::writeLine(p.dir, frame::files::kSearchText, copyName.SUCHDATEI);
    return copyName;
}

// The first listing line holding the search text, case-blind; the listing is read afresh.
std::optional<std::string> searchListing(Programm& p, const CopyName& name) {
    p.AKTUELL = loadedArchiveFromFile(p);
    return firstListingLineHolding(p, p.AKTUELL, name.searchText());
}

struct Source {
    CopyName name;
    std::string SOURCE;  // the listing line found
};

void clearProgressLine(Programm& p) {
    p.tk.PRINTF(kProgressRow, kTextCol, std::string(kProgressWidth, ' '), kCopyClearAttr);
}

// In place of the last copy's progress line, until the next name is entered: without
// sound the tune alone would not tell it.
void showNotFound(Programm& p) {
    clearProgressLine(p);
    p.tk.PRINTF(kProgressRow, kTextCol, "nicht gefunden", kCopyTextAttr);
}

// Names until one is found; nothing when the run ends instead.
std::optional<Source> nextSource(Programm& p, const std::string& SUFFI) {
    for (;;) {
        std::optional<CopyName> name = askName(p, SUFFI);
        if (!name || !targetReady(p)) return std::nullopt;
        if (std::optional<std::string> hit = searchListing(p, *name)) return Source{std::move(*name), std::move(*hit)};
        showNotFound(p);
        pc::playMusic(p.tk.pc(), kNotFoundTune);
    }
}

bool copyFound(Programm& p, const Source& found) {
    clearProgressLine(p);
    p.tk.PRINTF(kReadingRow, kTextCol, "Lese...", kCopyTextAttr);
    if (!COPYFILE(p, found.SOURCE, targetPath(p.ZIEL, found.name.SUCHDATEII))) return false;
    p.tk.PRINTF(kProgressRow, kCopiedCol, cp437(" ■ KOPIERT ■"), kCopyTextAttr);
    p.tk.pc().sound(4000, 1);
    p.tk.PRINTF(kReadingRow, kTextCol, std::string(7, ' '), kCopyClearAttr);
    return true;
}

}  // namespace

void KOPIERENUN(Programm& p) {
    const std::string archive = loadedArchiveFromFile(p);
    if (!requireLoadedArchive(p, archive, true)) return;
    const frame::RememberedDiscInDrive rememberedDisc(p, archive);
    toolkit::Window window(p.tk, kCopyWindowRow, kCopyWindowCol, kCopyWindowRows, kCopyWindowCols, kCopyWindowAttr, 2, 2);
    for (;;) {
        const std::string SUFFI = showPrompt(p);
        std::optional<Source> source = nextSource(p, SUFFI);
        if (!source || !copyFound(p, *source)) break;
    }
    p.tk.pc().sound(100, 6);
    window.close();
    LOESCHEN(p);
}

}  // namespace copy
