#include "archive/archive_register.h"

#include <cerrno>
#include <optional>

#include "archive/cd_name.h"
#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/text_file.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace archive {

namespace {

using frame::files::kArchivingNote;

// One line: the slot digit, a blank, the 8-character name.
std::string noteLine(const PendingArchive& pending) { return std::to_string(pending.slot) + ' ' + pending.name; }

std::optional<PendingArchive> readNote(const Programm& p) {
    if (!frame::files::anyMatches(p.dir, kArchivingNote)) return std::nullopt;
    const std::string line = frame::files::lineRead(p.dir, kArchivingNote);
    if (line.size() < 3 || line[0] < '1' || line[0] > '0' + frame::files::kSlots || line[1] != ' ') return PendingArchive{};
    PendingArchive pending{line[0] - '0', line.substr(2, 8)};
    pending.name.resize(8, ' ');
    if (!isAdmissibleCdName(pending.name)) return PendingArchive{};
    return pending;
}

bool nameFileHolds(const Programm& p, const PendingArchive& pending) {
    return frame::files::nameFileExists(p.dir, pending.slot) && frame::files::readSlotName(p.dir, pending.slot) == pending.name;
}

void removeQuietly(const Programm& p, std::string_view name) {
    try {
        frame::files::remove(p.dir, name);
    } catch (const dos::Error&) {
        // What stays is found again by the next start, which takes it back or completes it.
    }
}

// The listing is complete once it is there: it is renamed into place whole.
bool listingComplete(const Programm& p, const PendingArchive& pending) {
    return frame::files::anyMatches(p.dir, frame::files::listing(pending.name));
}

}  // namespace

void notePendingArchive(const Programm& p, const PendingArchive& pending) {
    frame::files::writeLine(p.dir, kArchivingNote, noteLine(pending));
}

void completeArchive(Programm& p, const PendingArchive& pending) {
    p.ZAHL = std::to_string(pending.slot);
    frame::files::writeLine(p.dir, frame::files::kArchivNr, p.ZAHL);
    p.NAMEDERCD = pending.name;
    p.CDNUMMERNAME = frame::files::nameFile(pending.slot);
    // The slot was free when the archiving began; anything that took it meanwhile stays.
    if (frame::files::slotTaken(p.dir, pending.slot) && !nameFileHolds(p, pending))
        dos::throwSystemError(dos::op::write(), p.CDNUMMERNAME, EEXIST);
    frame::files::writeSlotName(p.dir, pending.slot, p.NAMEDERCD);
    frame::files::writeLine(p.dir, frame::files::kAktuellCfg, p.NAMEDERCD);
    p.AKTUELL = dos::removeBlanks(p.NAMEDERCD);
    removeQuietly(p, kArchivingNote);
}

void abandonArchive(const Programm& p, const PendingArchive& pending) {
    try {
        if (nameFileHolds(p, pending)) removeQuietly(p, frame::files::nameFile(pending.slot));
        // As the slot allocation left it: the slot number minus one.
        frame::files::writeLine(p.dir, frame::files::kArchivNr, std::to_string(pending.slot - 1));
    } catch (const dos::Error&) {
    }
    removeQuietly(p, dos::trimRight(pending.name));
    removeQuietly(p, kArchivingNote);
}

void finishInterruptedArchiving(Programm& p) {
    try {
        const std::optional<PendingArchive> pending = readNote(p);
        if (!pending) return;
        if (pending->slot == 0) {  // not a note of this program
            removeQuietly(p, kArchivingNote);
            return;
        }
        if (listingComplete(p, *pending)) {
            try {
                completeArchive(p, *pending);
                return;
            } catch (const dos::Error&) {
            }
        }
        abandonArchive(p, *pending);
    } catch (const dos::Error&) {
        // An unreadable note is tried again at the next start.
    }
}

}  // namespace archive
