// F8 after the slot allocation: the CD is named, tested and listed into the program
// directory, then registered in its slot and loaded.
#include <charconv>
#include <string>

#include "archive/archive.h"
#include "archive/archive_register.h"
#include "archive/archive_state.h"
#include "archive/cd_name.h"
#include "archive/disc_archiving.h"
#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/name_chars.h"
#include "dos/text_file.h"
#include "frame/menu_buttons.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace archive {

using dos::cp437;

namespace {

constexpr std::size_t kLongestNoticeLine = 70;

void printDialogue(Programm& p) {
    p.tk.PRINTF(18, 6, cp437("Die CD im Laufwerk ") + p.CDROMLAUFWERK + cp437(" muß einen Namen erhalten."), 0x5F);
    p.tk.PRINTF(19, 6, cp437("Beispiel: Die CD hat den Titel PEGASUS"), 0x5F);
    p.tk.PRINTF(20, 6, cp437("Sie sollten dann dieser auch den Namen PEGASUS geben."), 0x5F);
    p.tk.PRINTF(22, 6, cp437("Wie möchten Sie die neue CD nennen? >"), 0x5E);
    p.tk.PRINTF(24, 6, cp437("<ESC> ABBRUCH"), 0x5F);
}

void twoBeeps(Programm& p) {
    BEEP(p);
    BEEP(p);
}

// Asks until the name is admissible and free. False when the user gave up (a blank or
// inadmissible name).
bool askName(Programm& p, std::string& CDNAME) {
    for (;;) {
        p.tk.DBINP(22, 43, CDNAME, 8);
        if (!isAdmissibleCdName(CDNAME)) return false;
        if (!nameInUse(p.dir, CDNAME)) return true;
        // Another archive's listing, a configuration file or the program itself would be
        // overwritten by this CD's listing.
        BEEP(p);
        titledNotice(p, cp437("NAME VERGEBEN"), cp437("Der Name ") + CdName(CDNAME).trimmed + cp437(" ist schon vergeben!"),
                     cp437("Bitte geben Sie der CD einen anderen Namen."));
        CDNAME.clear();
    }
}

// Each refusal beeps twice and says why.
bool cdCanBeArchived(Programm& p) {
    const std::optional<Refusal> refusal = refusalOf(p.dos, p.CDROMLAUFWERK);
    if (!refusal) return true;
    twoBeeps(p);
    notice(p, refusal->line1, refusal->line2);
    return false;
}

long readNumber(const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    long number = 0;
    if (start != std::string::npos) std::from_chars(text.data() + start, text.data() + text.size(), number);
    return number;
}

// The slot the allocation chose: archiv.nr holds its number minus one.
int chosenSlot(const Programm& p) {
    const long previous = frame::files::exists(p.dir, frame::files::kArchivNr) ? readNumber(frame::files::itemRead(p.dir, frame::files::kArchivNr)) : readNumber(p.ZAHL);
    return previous >= 0 && previous < frame::files::kSlots ? static_cast<int>(previous) + 1 : 0;
}

// The listing, then the slot, archiv.nr and aktuell.cfg: all of it, or nothing. The new
// archive is the loaded one.
ArchivingOutcome listAndRegister(Programm& p, const CdName& name) {
    const PendingArchive pending{chosenSlot(p), name.padded};
    const char letter = p.CDROMLAUFWERK[0];
    const auto drive = p.dos.drives().drive(letter);
    if (!drive) return {{}, cp437("Das Laufwerk ist nicht mehr bereit.")};
    ArchivingOutcome outcome = archiveDisc(p.dir, *drive, letter, pending, p.dos.drives().table().mappedPath(letter));
    if (outcome.archived()) {
        p.ZAHL = std::to_string(pending.slot);
        p.NAMEDERCD = pending.name;
        p.AKTUELL = dos::removeBlanks(p.NAMEDERCD);
    }
    return outcome;
}

// The folders the listing could not enter: the archive holds the rest of the CD.
void showUnreadableFolders(Programm& p, const dos::TreeListingResult& listed) {
    if (listed.unreadableFolders == 0) return;
    const std::string line1 = listed.unreadableFolders == 1
                                  ? cp437("Ein Verzeichnis der CD konnte nicht gelesen werden:")
                                  : std::to_string(listed.unreadableFolders) +
                                        cp437(" Verzeichnisse der CD konnten nicht gelesen werden, zuerst:");
    std::string line2 = listed.firstUnreadable;
    if (line2.size() > kLongestNoticeLine) line2 = "..." + line2.substr(line2.size() - (kLongestNoticeLine - 3));
    BEEP(p);
    titledNotice(p, cp437("UNVOLLSTÄNDIG"), line1, line2);
}

void showFinished(Programm& p, const dos::TreeListingResult& listed) {
    p.tk.PRINTF(23, 55, std::string(22, ' '), 0x5F);
    p.tk.PRINTF(22, 55, cp437("FERTIG !!!    "), 0xDF);
    TOENE(p);
    p.tk.pc().sleep(1.5);
    showUnreadableFolders(p, listed);
    notice(p, cp437("WICHTIGER HINWEIS"), cp437("Rufen Sie nun <F3> auf, um die Datei-Endung"), cp437("zu bestimmen!"));
}

}  // namespace

void ARCHIVNEU(Programm& p) {
    std::string& CDNAME = p.state<ArchiveState>().CDNAME;
    toolkit::Window window = dialogueWindow(p);
    printDialogue(p);
    if (!askName(p, CDNAME)) {
        BEEP(p);
        CDNAME.clear();
        window.close();
        eraseLoadedArchiveButtons(p);
        return;
    }

    p.tk.SETBLINK(0);
    CDNAME = dos::upcase(CDNAME);
    const CdName name(CDNAME);
    TOENE(p);
    notice(p, cp437("ARCHIVIEREN"), cp437("Bitte CD ") + CDNAME, cp437("einlegen..."));
    if (!cdCanBeArchived(p)) return;  // the name stays in the field for the next try

    TOENE(p);
    p.tk.PRINTF(22, 55, cp437("Bitte warten!     "), 0xDE);
    p.tk.PRINTF(23, 55, cp437("CD wird archiviert..."), 0xDE);
    p.tk.SETBLINK(1);
    p.tk.pc().present();  // the listing of a large CD takes a while: show the wait first
    const ArchivingOutcome outcome = listAndRegister(p, name);
    if (!outcome.archived()) {
        twoBeeps(p);
        notice(p, cp437("Die CD ") + name.trimmed + cp437(" konnte nicht archiviert werden:"), outcome.failure);
        return;
    }

    showFinished(p, outcome.listed);
    CDNAME.clear();
    window.close();
    eraseLoadedArchiveButtons(p);
}

}  // namespace archive
