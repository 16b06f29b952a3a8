#include "archive/disc_archiving.h"

#include <utility>

#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/name_chars.h"
#include "dos/io.h"
#include "frame/entry_record.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace archive {

using dos::cp437;

namespace {

std::string failureText(const dos::Error& error) { return cp437("Fehler beim ") + error.operation() + ": " + error.reason(); }

// The listing and, beside it, the size and date of each entry; both put in place only when
// complete, the entry record first, so that a listing in place always has its record. An
// empty listing is never put in place.
ArchivingOutcome writeListing(const fs::path& dir, const dos::Drive& drive, char letter, const std::string& name) {
    const std::string listingName = frame::files::listing(name), recordName = frame::files::entryRecord(name);
    auto listing = dos::createHostFile(frame::files::path(dir, listingName), listingName);
    auto record = dos::createHostFile(frame::files::path(dir, recordName), recordName);
    frame::EntryRecordWriter details(*record);
    ArchivingOutcome outcome;
    // A wide folder's sorted parts go to a temporary file beside the listing.
    outcome.listed = dos::listTree(drive, letter, *listing, &details, dos::TreeListingMemory{.partsDirectory = dir});
    if (outcome.listed.lines == 0) {
        outcome.failure = cp437("Auf der CD wurde kein Eintrag gefunden.");
        return outcome;
    }
    details.finish();
    record->commit();
    listing->commit();
    return outcome;
}

}  // namespace

std::optional<Refusal> refusalOf(const dos::Dos& dos, const std::string& drive) {
    if (!dos::isDriveDesignation(drive) || !dos.exists(drive + "\\*.*")) return Refusal{true, cp437("Laufwerk ") + drive, cp437("ist nicht bereit!")};
    if (dos.exists(drive + "\\dsinfo\\dskat.txt"))
        return Refusal{false, cp437("DS-CD Nr. 1 - Verzeichnisstruktur FALSCH!"), cp437("Keine Archivierung möglich!")};
    if (dos.exists(drive + "\\dskat.txt"))
        return Refusal{false, cp437("Vermutlich DS-CD Nr. 2"), cp437("Mal gepackte, mal ungepackte Dateien - Keine Archivierung möglich!")};
    return std::nullopt;
}

ArchivingOutcome archiveDisc(const fs::path& dir, const dos::Drive& drive, char letter, const PendingArchive& pending,
                             const std::optional<fs::path>& disc) {
    if (pending.slot < 1 || pending.slot > frame::files::kSlots || frame::files::slotTaken(dir, pending.slot))
        return {{}, cp437("Der Archivplatz ist nicht mehr frei.")};
    try {
        notePendingArchive(dir, pending);
    } catch (const dos::Error& error) {
        return {{}, failureText(error)};
    }
    std::string failure;
    try {
        if (disc) frame::files::rememberDisc(dir, pending.name, *disc);
        ArchivingOutcome outcome = writeListing(dir, drive, dos::upcase(letter), pending.name);
        if (outcome.archived()) {
            completeArchive(dir, pending);
            return outcome;
        }
        failure = std::move(outcome.failure);
    } catch (const dos::Error& error) {
        failure = failureText(error);
    }
    abandonArchive(dir, pending);
    return {{}, failure};
}

}  // namespace archive
