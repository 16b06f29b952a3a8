#pragma once
// F3 and F2 work on the loaded archive.

#include <optional>
#include <string>
#include <string_view>

namespace frame {
struct Programm;
}  // namespace frame

namespace copy {

// The loaded archive's name as aktuell.cfg holds it, every blank removed.
std::string loadedArchiveFromFile(frame::Programm& p);

// True when `name` (blanks removed) is a loaded archive and, if `needsListing`, its listing
// file is there. Otherwise tells the user to archive or load a CD first (F8, F7).
bool requireLoadedArchive(frame::Programm& p, const std::string& name, bool needsListing);

// The first line of the listing of `archive` that holds `searchText`, case-blind, among the
// lines on the listing's own drive; nothing when no line does. The listing is read afresh, up to that line only. Of a line longer than
// any path only its start comes back, which then names no file. Throws dos::Error.
std::optional<std::string> firstListingLineHolding(frame::Programm& p, const std::string& archive, std::string_view searchText);

}  // namespace copy
