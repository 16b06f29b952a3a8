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

namespace fs = std::filesystem;

namespace archive {

namespace {

using frame::files::kArchivingNote;

// One line: the slot digit, a blank, the 8-character name.
std::string noteLine(const PendingArchive& pending) { return std::to_string(pending.slot) + ' ' + pending.name; }

std::optional<PendingArchive> readNote(const fs::path& dir) {
    if (!frame::files::anyMatches(dir, kArchivingNote)) return std::nullopt;
    const std::string line = frame::files::lineRead(dir, kArchivingNote);
    if (line.size() < 3 || line[0] < '1' || line[0] > '0' + frame::files::kSlots || line[1] != ' ') return PendingArchive{};
    PendingArchive pending{line[0] - '0', line.substr(2, 8)};
    pending.name.resize(8, ' ');
    if (!isAdmissibleCdName(pending.name)) return PendingArchive{};
    return pending;
}

bool nameFileHolds(const fs::path& dir, const PendingArchive& pending) {
    return frame::files::nameFileExists(dir, pending.slot) && frame::files::readSlotName(dir, pending.slot) == pending.name;
}

void removeQuietly(const fs::path& dir, std::string_view name) {
    try {
        frame::files::remove(dir, name);
    } catch (const dos::Error&) {
        // What stays is found again by the next start, which takes it back or completes it.
    }
}

// The listing is complete once it is there: it is renamed into place whole.
bool listingComplete(const fs::path& dir, const PendingArchive& pending) {
    return frame::files::anyMatches(dir, frame::files::listing(pending.name));
}

}  // namespace

void notePendingArchive(const fs::path& dir, const PendingArchive& pending) {
    frame::files::writeLine(dir, kArchivingNote, noteLine(pending));
}

void completeArchive(const fs::path& dir, const PendingArchive& pending) {
    frame::files::writeLine(dir, frame::files::kArchivNr, std::to_string(pending.slot));
    // The slot was free when the archiving began; anything that took it meanwhile stays.
    if (frame::files::slotTaken(dir, pending.slot) && !nameFileHolds(dir, pending))
        dos::throwSystemError(dos::op::write(), frame::files::nameFile(pending.slot), EEXIST);
    frame::files::writeSlotName(dir, pending.slot, pending.name);
    frame::files::writeLine(dir, frame::files::kAktuellCfg, pending.name);
    removeQuietly(dir, kArchivingNote);
}

void abandonArchive(const fs::path& dir, const PendingArchive& pending) {
    try {
        if (nameFileHolds(dir, pending)) removeQuietly(dir, frame::files::nameFile(pending.slot));
        // As the slot allocation left it: the slot number minus one.
        frame::files::writeLine(dir, frame::files::kArchivNr, std::to_string(pending.slot - 1));
    } catch (const dos::Error&) {
    }
    removeQuietly(dir, frame::files::listing(pending.name));
    removeQuietly(dir, frame::files::discRecord(pending.name));
    removeQuietly(dir, frame::files::entryRecord(pending.name));
    removeQuietly(dir, kArchivingNote);
}

void finishInterruptedArchiving(const fs::path& dir) {
    try {
        const std::optional<PendingArchive> pending = readNote(dir);
        if (!pending) return;
        if (pending->slot == 0) {  // not a note of this program
            removeQuietly(dir, kArchivingNote);
            return;
        }
        if (listingComplete(dir, *pending)) {
            try {
                completeArchive(dir, *pending);
                return;
            } catch (const dos::Error&) {
            }
        }
        abandonArchive(dir, *pending);
    } catch (const dos::Error&) {
        // An unreadable note is tried again at the next start.
    }
}

}  // namespace archive
