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

void showPrompt(Programm& p) {
    p.tk.PRINTF(kPromptRow, kTextCol, "<ESC> ABBRUCH", kCopyWindowAttr);
    p.AKTUELL = dos::removeBlanks(p.AKTUELL);
    p.SUFFI = suffixInForce(p);
    p.tk.PRINTF(kPromptRow, kSuffixCol, p.SUFFI, 0x75);
}

// False when the name is left empty. The search text goes through such.$$$.
bool askName(Programm& p) {
    p.SUCH.clear();
    p.tk.DBINP(kPromptRow, kNameCol, p.SUCH, kNameWidth);
    const std::string name = dos::removeBlanks(p.SUCH);
    if (name.empty()) return false;
    p.SUCHDATEII = dos::upcase(dos::removeBlanks(name + p.SUFFI));
    p.SUCHDATEI = "\\" + p.SUCHDATEII;
    frame::files::writeLine(p.dir, frame::files::kSearchText, p.SUCHDATEI);
    return true;
}

// The first listing line holding the search text, case-blind; the listing is read afresh.
std::optional<std::string> searchListing(Programm& p) {
    p.AKTUELL = loadedArchiveFromFile(p);
    const std::string searchText = frame::files::itemRead(p.dir, frame::files::kSearchText);
    return firstListingLineHolding(p, p.AKTUELL, searchText);
}

// Names until one is found; nothing when the run ends instead.
std::optional<std::string> nextSource(Programm& p) {
    for (;;) {
        if (!askName(p) || !targetReady(p)) return std::nullopt;
        if (std::optional<std::string> hit = searchListing(p)) return hit;
        pc::playMusic(p.tk.pc(), kNotFoundTune);
    }
}

bool copyFound(Programm& p, const std::string& SOURCE) {
    p.tk.PRINTF(kProgressRow, kTextCol, std::string(kProgressWidth, ' '), kCopyClearAttr);
    p.tk.PRINTF(kReadingRow, kTextCol, "Lese...", kCopyTextAttr);
    if (!COPYFILE(p, SOURCE, targetPath(p.ZIEL, p.SUCHDATEII))) return false;
    p.tk.PRINTF(kProgressRow, kCopiedCol, cp437(" ■ KOPIERT ■"), kCopyTextAttr);
    p.tk.pc().sound(4000, 1);
    p.tk.PRINTF(kReadingRow, kTextCol, std::string(7, ' '), kCopyClearAttr);
    return true;
}

}  // namespace

void KOPIERENUN(Programm& p) {
    if (!requireLoadedArchive(p, loadedArchiveFromFile(p), true)) return;
    toolkit::Window window(p.tk, kCopyWindowRow, kCopyWindowCol, kCopyWindowRows, kCopyWindowCols, kCopyWindowAttr, 2, 2);
    for (;;) {
        showPrompt(p);
        std::optional<std::string> source = nextSource(p);
        if (!source || !copyFound(p, *source)) break;
    }
    p.tk.pc().sound(100, 6);
    window.close();
    LOESCHEN(p);
}

}  // namespace copy
