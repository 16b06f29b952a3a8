#pragma once
// Archiving one disc, as F8 does it and as the command line does it for many: the listing
// of the whole drive into the program directory, its slot registered, the archive loaded
// and the disc it came from remembered; all of it, or nothing of it.

#include <filesystem>
#include <optional>
#include <string>

#include "archive/archive_register.h"
#include "dos/dos.h"
#include "dos/drive.h"
#include "dos/tree_listing.h"

namespace archive {

// Why the CD in `drive` ("E:") cannot be archived, in the two lines of F8's notice: a drive
// that is not ready, and the two kinds of CD whose structure no listing fits.
struct Refusal {
    bool notReady = false;     // no readable disc at all
    std::string line1, line2;  // code page 437
};
std::optional<Refusal> refusalOf(const dos::Dos& dos, const std::string& drive);

struct ArchivingOutcome {
    dos::TreeListingResult listed;
    std::string failure;  // why nothing was archived (code page 437); empty when archived
    bool archived() const { return failure.empty(); }
};

// Lists `drive`, the CD drive `letter`, into the listing of pending.name, registers it in
// pending.slot (which must be free) and remembers `disc`, the host path the drive stands
// for (nothing for "auto"). Never throws: a failure leaves nothing of the archive behind.
ArchivingOutcome archiveDisc(const std::filesystem::path& dir, const dos::Drive& drive, char letter,
                             const PendingArchive& pending, const std::optional<std::filesystem::path>& disc);

}  // namespace archive
