#pragma once
// The catalogue build's work, for F4 and for the command line alike: every description
// source the archive's listing names on its own drive (search/catalogue_sources.h), read
// from that drive and joined into the archive's catalogue (NAME.DAT), which appears only
// when at least one source gave lines and the whole join is done. A disc that describes
// nothing is remembered, so the next search says so at once instead of reading it again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "disc/archive_description.h"
#include "dos/dos.h"

namespace search {

// How many sources of one kind the listing names on its drive, and of them how many could
// not be read.
struct SourceCount {
    std::uint64_t taken = 0;
    std::uint64_t unreadable = 0;
};

// A source that cannot be read leaves a gap: nothing of it is joined, and the join goes on.
struct JoinedCatalogue {
    std::uint64_t taken = 0;        // sources the listing names on its drive
    std::uint64_t sources = 0;      // of them, those that gave the catalogue lines
    std::uint64_t unreadable = 0;   // sources of any kind that could not be read
    std::uint64_t archiveGaps = 0;  // archives whose description could not be read
    SourceCount filesBbs, descriptIon, archives;

    // Every source was read, and none describes a file: the disc has no descriptions.
    bool describesNothing() const { return taken > 0 && sources == 0 && unreadable == 0 && archiveGaps == 0; }
    // Some source, of any kind, gave the catalogue nothing because it could not be read.
    bool anyNotRead() const { return unreadable > 0 || archiveGaps > 0; }
    // Not one source could be read.
    bool noneRead() const { return taken > 0 && unreadable + archiveGaps == taken; }
    // Archives missing, or whose description could not be read.
    std::uint64_t archivesNotRead() const { return archives.unreadable + archiveGaps; }
    // The description files (FILES.BBS, DESCRIPT.ION) that could not be read, counted of
    // those taken, in the words of their kind ("1 von 3 FILES.BBS-Dateien"); empty when all
    // were read. ASCII, for the full-screen program and the command line alike.
    std::string unreadableDescriptionFiles() const;
};

// Told each source as it is taken up, counted from 1.
using JoinProgress = std::function<void(std::uint64_t sourcesSoFar)>;
// Told each archive whose description could not be read, its listing line and why.
using ArchiveGapNotice = std::function<void(const std::string& dosPath, disc::ArchiveGap why)>;

// Whether the sizes the archive's entry record keeps beside the listing tell what the
// drive holds: only right after the listing was made from it. Later the drive may hold
// another disc, whose files are to be found missing, not taken for those recorded.
enum class RecordedSizes { Unused, Hold };

// `archive` is the archive's name without blanks. RecordedSizes::Hold only right after
// the listing was made from `dos`'s drive: then an archive whose recorded size is too
// small for one is a gap without the drive being asked. Throws dos::Error when the listing
// cannot be read or the catalogue cannot be written.
JoinedCatalogue joinCatalogue(const std::filesystem::path& dir, const dos::Dos& dos, const std::string& archive,
                              const JoinProgress& progress, const ArchiveGapNotice& onGap = {},
                              RecordedSizes sizes = RecordedSizes::Unused);

}  // namespace search
