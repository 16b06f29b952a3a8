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

// A hidden name: no DOS name or pattern of the program ever matches it.
constexpr const char* kNote = ".cdarchiv-archiving";

// One line: the slot digit, a blank, the 8-character name.
std::string noteLine(const PendingArchive& pending) { return std::to_string(pending.slot) + ' ' + pending.name; }

std::optional<PendingArchive> readNote(const Programm& p) {
    if (!dos::existsInDirectory(p.dir, kNote)) return std::nullopt;
    const std::string line = dos::readFirstLine(p.dir / kNote);
    if (line.size() < 3 || line[0] < '1' || line[0] > '0' + kSlots || line[1] != ' ') return PendingArchive{};
    PendingArchive pending{line[0] - '0', line.substr(2, 8)};
    pending.name.resize(8, ' ');
    if (!isAdmissibleCdName(pending.name)) return PendingArchive{};
    return pending;
}

bool nameFileHolds(const Programm& p, const PendingArchive& pending) {
    return nameFileExists(p, pending.slot) && readSlotName(p, pending.slot) == pending.name;
}

void removeQuietly(const Programm& p, const std::string& name) {
    try {
        dos::removeFile(p.dir, name);
    } catch (const dos::Error&) {
        // What stays is found again by the next start, which takes it back or completes it.
    }
}

// The listing is complete once it is there: it is renamed into place whole.
bool listingComplete(const Programm& p, const PendingArchive& pending) {
    return dos::existsInDirectory(p.dir, dos::trimRight(pending.name));
}

}  // namespace

void notePendingArchive(const Programm& p, const PendingArchive& pending) {
    dos::writeTextFile(p.dir / kNote, {noteLine(pending)});
}

void completeArchive(Programm& p, const PendingArchive& pending) {
    p.ZAHL = std::to_string(pending.slot);
    frame::files::writeLine(p.dir, frame::files::kArchivNr, p.ZAHL);
    p.NAMEDERCD = pending.name;
    p.CDNUMMERNAME = frame::files::nameFile(pending.slot);
    // The slot was free when the archiving began; anything that took it meanwhile stays.
    if (slotOccupied(p, pending.slot) && !nameFileHolds(p, pending))
        dos::throwSystemError(dos::op::write(), p.CDNUMMERNAME, EEXIST);
    writeSlotName(p, pending.slot, p.NAMEDERCD);
    frame::files::writeLine(p.dir, frame::files::kAktuellCfg, p.NAMEDERCD);
    p.AKTUELL = dos::removeBlanks(p.NAMEDERCD);
    removeQuietly(p, kNote);
}

void abandonArchive(const Programm& p, const PendingArchive& pending) {
    try {
        if (nameFileHolds(p, pending)) removeQuietly(p, frame::files::nameFile(pending.slot));
        // As the slot allocation left it: the slot number minus one.
        frame::files::writeLine(p.dir, frame::files::kArchivNr, std::to_string(pending.slot - 1));
    } catch (const dos::Error&) {
    }
    removeQuietly(p, dos::trimRight(pending.name));
    removeQuietly(p, kNote);
}

void finishInterruptedArchiving(Programm& p) {
    try {
        const std::optional<PendingArchive> pending = readNote(p);
        if (!pending) return;
        if (pending->slot == 0) {  // not a note of this program
            removeQuietly(p, kNote);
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
