#pragma once
// The files of a CD that a catalogue is joined from, as the archive's path listing names
// them, in listing order. The kinds of source form one ranked table; a folder gives the
// catalogue the sources of its best-ranked kind present and of the kinds ranked above it:
//   1. FILES.BBS: a line holding "FILES.BBS" anywhere (MYFILES.BBS and a directory of that
//      name included), taken as it is; a file named exactly FILES.BBS stands for its folder;
//   2. DESCRIPT.ION: one catalogue line per entry;
//   3. an archive (ZIP, LZH, LHA, RAR, 7Z, CAB, ARJ, ARC, PAK): the FILE_ID.DIZ inside it.
// A new kind of source is one row of the table (catalogue_sources.cpp) and one reader;
// everything that asks whether a line names a source, the catalogue check's fast pass over
// the listing too, reads the table. The listing holds all
// entries of a folder one after another, so a folder is decided by reading its run of lines
// ahead; the listing is read twice side by side, one line each, and where its sizes are
// wanted, the entry record beside it in step.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "disc/archive_description.h"
#include "dos/dos.h"
#include "dos/io.h"
#include "dos/listed_files.h"
#include "dos/text_join.h"
#include "search/catalogue_join.h"

namespace search {

enum class CatalogueSource { FilesBbs, DescriptIon, Archive };  // in the order of their rank

// What one source gave the catalogue.
enum class SourceRead {
    Joined,         // its lines are in the catalogue
    NoDescription,  // it was read and describes nothing (an archive without a DIZ)
    Unreadable,     // missing, or the drive failed (another CD in the drive)
    NoSource,       // a directory of such a name, which is no source at all
    Undecodable,    // an archive whose description cannot be read: a gap with its reason
};

// What one source gave, and for an archive that is a gap, why.
struct SourceOutcome {
    SourceOutcome(SourceRead r) : read(r) {}  // NOLINT: every reader's plain answer is one
    SourceOutcome(disc::ArchiveGap why) : read(SourceRead::Undecodable), gap(why) {}  // NOLINT

    SourceRead read;
    disc::ArchiveGap gap = disc::ArchiveGap::None;
};

// What a listing line can give a catalogue, judged by its name alone.
std::optional<CatalogueSource> sourceNamed(std::string_view listingLine);

// The kinds of source the listing file `listingName` of the program directory names, each
// told once a line names it; all three known after one pass at most.
struct NamedSources {
    bool filesBbs = false;
    bool descriptIon = false;
    bool archives = false;

    bool any() const { return filesBbs || descriptIon || archives; }
};
NamedSources catalogueSourcesNamed(const std::filesystem::path& dir, const std::string& listingName);
// The same of a listing's text. Throws dos::Error when reading fails.
NamedSources sourcesNamedIn(dos::Reader& listing, std::size_t blockSize = 128 * 1024);

// A source as the listing names it.
struct ListedSource {
    const std::string& dosPath;
    CatalogueSource kind;
    // The size of the regular file it names, where that is known without asking the drive.
    std::optional<std::uint64_t> knownSize;
};

// Calls `onSource` for each source of the catalogue, in listing order, until it returns
// false; with RecordedSizes::Hold each file's known size is its recorded one. Throws
// dos::Error.
void forEachCatalogueSource(const std::filesystem::path& dir, const std::string& listingName, RecordedSizes sizes,
                            const std::function<bool(const ListedSource&)>& onSource);

// Appends the catalogue lines of the source, opened among `files`, by the reader of its
// kind; an archive known to be too short to be one is a gap without being opened. A source
// that fails half way leaves nothing of it behind. Throws dos::Error when the catalogue
// cannot be written.
SourceOutcome joinSource(dos::ListedFiles& files, dos::TextJoin& catalogue, const ListedSource& source);

}  // namespace search
