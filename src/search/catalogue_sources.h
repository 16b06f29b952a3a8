#pragma once
// The files of a CD that a catalogue is joined from, as the archive's path listing names
// them, in listing order:
//   - every FILES.BBS (a line holding "FILES.BBS" anywhere, MYFILES.BBS and a directory of
//     that name included), taken as it is;
//   - a DESCRIPT.ION in a folder without a FILES.BBS, one catalogue line per entry;
//   - in a folder with neither, each archive (ZIP, LZH, LHA, RAR, 7Z, CAB), for the
//     FILE_ID.DIZ inside it.
// The listing holds all entries of a folder one after another, so a folder is decided by
// reading its run of lines ahead; the listing is read twice side by side, one line each.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/io.h"
#include "dos/text_join.h"

namespace frame {
struct Programm;
}  // namespace frame

namespace search {

enum class CatalogueSource { FilesBbs, DescriptIon, Archive };

// What a listing line can give a catalogue, judged by its name alone.
std::optional<CatalogueSource> sourceNamed(std::string_view listingLine);

// Whether the listing file `listingName` of the program directory names any source.
bool listingNamesCatalogueSource(frame::Programm& p, const std::string& listingName);

// Calls `onSource` for each source of the catalogue, in listing order, until it returns
// false. Throws dos::Error.
void forEachCatalogueSource(frame::Programm& p, const std::string& listingName,
                            const std::function<bool(const std::string&, CatalogueSource)>& onSource);

// The file a listing line names, opened through its drive; null when it is missing, a
// directory, or cannot be opened (another CD in the drive).
std::unique_ptr<dos::Reader> openListedFile(frame::Programm& p, const std::string& dosPath);

// Appends the catalogue lines of a DESCRIPT.ION or of an archive's FILE_ID.DIZ; false when
// it gave none (missing, damaged, no DIZ). A DESCRIPT.ION that fails half way leaves
// nothing of it behind.
bool appendDescription(frame::Programm& p, dos::TextJoin& catalogue, const std::string& dosPath, CatalogueSource kind);

}  // namespace search
