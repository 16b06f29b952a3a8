#pragma once
// The four configuration files of the program directory, their defaults, the two ways they
// are read, and the lookup of the loaded archive's file-type filter. Each file holds one
// line; a writer replaces the whole file.

#include <string>
#include <string_view>

struct Programm;

namespace config {

inline constexpr std::string_view kCdromCfg = "cdrom.cfg";      // the CD-ROM drive, "E:"
inline constexpr std::string_view kZielCfg = "ziel.cfg";        // the copy target directory
inline constexpr std::string_view kArchivNr = "archiv.nr";      // a slot number
inline constexpr std::string_view kAktuellCfg = "aktuell.cfg";  // the loaded archive's name

inline constexpr std::string_view kDefaultCdrom = "E:";
inline constexpr std::string_view kDefaultZiel = "C:\\CDARCHIV";
inline constexpr std::string_view kDefaultArchivNr = "0";
inline constexpr std::string_view kLeer = "* LEER *";  // no archive loaded yet
inline constexpr std::string_view kDefaultFilter = "*.ZIP";

// True when the program directory holds an entry of exactly this name (case-blind, as every
// DOS name; '*' and '?' in the name are plain characters here).
bool hasFile(const Programm& p, std::string_view name);
// Item read / line read of the first line of a program-directory file. Throw dos::Error.
std::string itemRead(const Programm& p, std::string_view name);
std::string lineRead(const Programm& p, std::string_view name);
// Replaces a program-directory file with the single line `value`. Throws dos::Error.
void writeLine(const Programm& p, std::string_view name, std::string_view value);

// The loaded archive's filter file: AKTUELL without its trailing blanks, then ".spe".
std::string filterFileName(const Programm& p);
// DATEIFORMAT: the item read of the filter file's first line, or "*.ZIP" without that file.
void filterLookup(Programm& p);
// The reads of the main-menu entry: CDROM, ZIEL and NAMEDERCD (item reads), then
// CDROMLAUFWERK, ZIELVERZEICHNIS and AKTUELL (NAMEDERCD without any blank).
void readMenuConfiguration(Programm& p);

}  // namespace config
