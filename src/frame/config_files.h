#pragma once
// The defaults of the four configuration files (frame/program_files.h names them), the reads
// of the main-menu entry, and the lookup of the loaded archive's file-type filter.

#include <string>
#include <string_view>

namespace frame {
struct Programm;
}

namespace frame::config {

inline constexpr std::string_view kDefaultCdrom = "E:";
inline constexpr std::string_view kDefaultZiel = "C:\\CDARCHIV";
inline constexpr std::string_view kDefaultArchivNr = "0";
inline constexpr std::string_view kLeer = "* LEER *";  // no archive loaded yet
inline constexpr std::string_view kDefaultFilter = "*.ZIP";

// DATEIFORMAT: the item read of the filter file's first line, or "*.ZIP" without that file.
void filterLookup(Programm& p);
// The reads of the main-menu entry: CDROM, ZIEL and NAMEDERCD (item reads), then
// CDROMLAUFWERK, ZIELVERZEICHNIS and AKTUELL (NAMEDERCD without any blank; of a name no CD
// can have only its first 8 DOS name characters, "*LEER*" when none is left).
void readMenuConfiguration(Programm& p);

}  // namespace frame::config
