// F3: the file type (suffix) the copy run appends to every name, stored per archive in the
// filter file <archive>.spe as "*." and three characters, such as "*.ZIP" or "*.GI ".

#include <string>

#include "copy/copy.h"
#include "copy/copy_state.h"
#include "copy/loaded_archive.h"
#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "toolkit/toolkit.h"

using frame::Programm;

namespace copy {

using dos::cp437;

namespace {

constexpr int kSuffixWidth = 3;

void showFilterWindowTexts(Programm& p) {
    p.tk.PRINTF(18, 6, cp437("Die geladene CD ist ") + p.AKTUELL, 0x5F);
    p.tk.PRINTF(19, 6, cp437("Es können nur bestimmte Dateien wie z.B.: nur *.ZIP - Dateien"), 0x5F);
    p.tk.PRINTF(20, 6, cp437("von den CD's kopiert werden. Geben Sie nun die Datei-Spezifikation"), 0x5F);
    p.tk.PRINTF(21, 6, cp437("(Suffix) an."), 0x5F);
    p.tk.PRINTF(22, 6, cp437("[*.ZIP] oder [*.GIF] oder [*.CDR] oder [*.EXE] etc.  *."), 0x5E);
    p.tk.PRINTF(24, 6, cp437("<ESC> ABBRUCH"), 0x5F);
}

// The field comes back left-aligned and padded to its width; a blank one means ZIP.
std::string suffixEntry(const std::string& field) {
    return field.find_first_not_of(' ') == std::string::npos ? "ZIP" : field;
}

void catalogueReminder(Programm& p) {
    if (frame::files::anyMatches(p.dir, frame::files::kAnyCatalogue)) return;
    notice(p, cp437("WICHTIGER HINWEIS"), cp437("Da Sie noch keinen CD-Katalog erstellt haben, so sollten"),
           cp437("Sie nun den Menüpunkt <F4> wählen!"));
}

}  // namespace

void DATEIFILTER(Programm& p) {
    if (!requireLoadedArchive(p, dos::removeBlanks(p.AKTUELL), false)) return;
    {
        toolkit::Window window = dialogueWindow(p);
        showFilterWindowTexts(p);
        std::string& SPEZI = p.state<CopyState>().SPEZI;
        p.tk.DBINP(22, 61, SPEZI, kSuffixWidth);
        SPEZI = suffixEntry(SPEZI);
        const std::string SPE = dos::upcase("*." + SPEZI);
        p.AKTUELL = dos::removeBlanks(p.AKTUELL);
        frame::files::writeLine(p.dir, frame::files::filterFile(p.AKTUELL), SPE);
        p.DATEIFORMAT = SPE;
    }
    LOESCHEN(p);
    catalogueReminder(p);
}

}  // namespace copy
