#pragma once
// Registering a new archive is all or nothing. Before the listing is written, a note of the
// slot and the name goes into the program directory; the entry record and the listing, the
// disc record, archiv.nr, the slot's name file and aktuell.cfg follow, each put in place
// whole, and the note goes last. A failure on the way takes back what was written; a run that ends on the
// way (a kill, a crash, a power cut) leaves the note, and the next start finishes the work:
// with the listing complete the archive is registered, without it nothing of the archive is
// left and its name is free.

#include <filesystem>
#include <string>

namespace archive {

struct PendingArchive {
    int slot = 0;      // 1 to 8
    std::string name;  // blank-padded to 8 characters
};

// The note, put in place whole. Throws dos::Error.
void notePendingArchive(const std::filesystem::path& dir, const PendingArchive& pending);
// archiv.nr, the name file and aktuell.cfg, then the note is removed. Never replaces the
// name file of a slot in use. Throws dos::Error, having written nothing that
// abandonArchive does not take back.
void completeArchive(const std::filesystem::path& dir, const PendingArchive& pending);
// Removes the listing, the disc record, the entry record, the name file (when it names this
// archive) and the note, as far as they exist, and puts archiv.nr back to the slot number
// minus one. Never throws.
void abandonArchive(const std::filesystem::path& dir, const PendingArchive& pending);

// Before anything else reads the store (at start-up, and before the command line archives):
// finishes or takes back an archiving that a previous run did not end. Never throws.
void finishInterruptedArchiving(const std::filesystem::path& dir);

}  // namespace archive
