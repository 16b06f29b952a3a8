#pragma once
// Every file of the program directory: the configuration files, the slot name files "!1"
// to "!8", the listings, filter files and catalogues of the archives, the search text and
// the search results. Their names are made here, and here they are looked for, read,
// written and deleted. Names are code page 437 and found case-blind, as every DOS name.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/directory_names.h"
#include "pc/code_page.h"

namespace frame::files {

// The configuration files, one line each.
inline constexpr std::string_view kCdromCfg = "cdrom.cfg";      // the CD-ROM drive, "E:"
inline constexpr std::string_view kZielCfg = "ziel.cfg";        // the copy target directory
inline constexpr std::string_view kArchivNr = "archiv.nr";      // a slot number
inline constexpr std::string_view kAktuellCfg = "aktuell.cfg";  // the loaded archive's name
// The search text handed to the listing search of F2, and the results of F5 and F4.
inline constexpr std::string_view kSearchText = "such.$$$";
inline constexpr std::string_view kAllArchivesResult = "finde.dat";
inline constexpr std::string_view kOneArchiveResult = "finde.ein";
// Whatever matches it is the catalogue of some archive.
inline constexpr std::string_view kAnyCatalogue = "*.DAT";
// The drive table: the host directory or disc each DOS drive letter stands for.
inline constexpr std::string_view kDriveTable = "laufwerke.cfg";
// The program itself, in a program directory that holds it.
inline constexpr std::string_view kProgram = "cdarchiv";
// Written while a CD is archived, until its slot is taken: a hidden name, which no DOS
// name or pattern of the program ever matches.
inline constexpr std::string_view kArchivingNote = ".cdarchiv-archiving";
// Copies of FILES.BBS files that catalogue builds of old made in the program directory.
inline constexpr std::string_view kCatalogueBuildCopies = "filli.*";
// The lock file of earlier versions, which kept their files in the build tree: while one of
// them runs there, nothing is moved out of it.
inline constexpr std::string_view kFormerLockFile = ".cdarchiv-lock";

// The program's own files (the configuration files, the drive table, the program, its
// help file, the slot name files "!1" to "!8"), compared case-blind: deleting an archive
// never touches them.
bool isOwnFile(std::string_view fileName);
// A base name no CD may take: that of one of the program's own files, of a file it makes
// for a while (the search results, the search text, the catalogue build's copies) or of a
// slot name file. Compared case-blind.
bool isReservedBaseName(std::string_view baseName);

// The archive store's eight slots; slot k is its name file "!k" (one line, the CD name
// blank-padded to 8 characters).
inline constexpr int kSlots = 8;
std::string nameFile(int slot);
// The listing of a CD: its name without trailing blanks.
std::string listing(std::string_view cdName);
// The filter file of an archive: its name without trailing blanks, then ".spe".
std::string filterFile(std::string_view archiveName);
// The catalogue of an archive: the archive's name as the caller forms it, then ".DAT".
std::string catalogue(std::string_view baseName);

// The disc record of an archive: its name without trailing blanks, then ".cd". Its first
// line is the host path (UTF-8) of the disc the listing was made from: a dump, a directory
// or a device; its second what that disc is (frame/disc_identity.h), missing in records
// of older versions. It shares the archive's base name, so it goes with the archive's
// other files.
std::string discRecord(std::string_view archiveName);

// The record of an archive whose disc was read whole and describes none of its files: its
// name without trailing blanks, then ".ohn". Empty; its being there is the record.
std::string noDescriptionsRecord(std::string_view archiveName);
// The code page record of an archive: its name without trailing blanks, then ".cp". One
// line, the number of the DOS code page its disc was written in; without it, 437.
std::string codePageRecord(std::string_view archiveName);
// Every file of the archive of that name, its listing first. This is the one list of them:
// whatever takes an archive somewhere else takes each file named here, so a file an
// archive gains is added here.
std::vector<std::string> archiveFiles(std::string_view archiveName);

// The entry record of an archive: its name without trailing blanks, then ".ent". One line
// for each line of the listing, in the same order: the entry's size and date
// (frame/entry_record.h). Archives made before it was kept have none.
std::string entryRecord(std::string_view archiveName);

// The host path of a file (its existing spelling, else the name as given).
std::filesystem::path path(const std::filesystem::path& dir, std::string_view name);
// An entry of exactly this name; '*' and '?' are plain characters here.
bool exists(const std::filesystem::path& dir, std::string_view name);
// Any entry matching a find-first pattern ("*.dat", "!3.*").
bool anyMatches(const std::filesystem::path& dir, std::string_view pattern);
// Item read / line read of the first line. Throw dos::Error.
std::string itemRead(const std::filesystem::path& dir, std::string_view name);
std::string lineRead(const std::filesystem::path& dir, std::string_view name);
// Replaces the file with the single line `value`. Throws dos::Error.
void writeLine(const std::filesystem::path& dir, std::string_view name, std::string_view value);
// Deletes the file where it exists. Throws dos::Error when it cannot.
void remove(const std::filesystem::path& dir, std::string_view name);
// Deletes every file matching a find-first pattern. Throws dos::Error when it cannot.
void removeMatching(const std::filesystem::path& dir, std::string_view pattern);
// Deletes finde.dat and finde.ein where they exist: they live only until the menu is back.
void removeResults(const std::filesystem::path& dir);

// The name file of slot k exists / anything matches "!*.*" (a stray "!3.TXT" too).
bool nameFileExists(const std::filesystem::path& dir, int slot);
// Slot k counts as taken when anything matches "!k.*" (the name file, or a stray
// "!k.TXT"): the rule of the slot allocation and the load dialogue.
bool slotTaken(const std::filesystem::path& dir, int slot);
bool anyNameFile(const std::filesystem::path& dir);
// Item read of the name file's first line (trailing blanks kept, so normally 8
// characters); empty when slot k has no name file or only an entry of that name that is no
// regular file.
std::string readSlotName(const std::filesystem::path& dir, int slot);
// The same questions of a directory read once, for a run of them.
std::filesystem::path path(const dos::DirectoryNames& dir, std::string_view name);
bool exists(const dos::DirectoryNames& dir, std::string_view name);
bool nameFileExists(const dos::DirectoryNames& dir, int slot);
std::string readSlotName(const dos::DirectoryNames& dir, int slot);
// Creates or replaces the name file of slot k with that one line. Throws dos::Error.
void writeSlotName(const std::filesystem::path& dir, int slot, std::string_view name);
// The host path of a CD's listing.
std::filesystem::path listingPath(const std::filesystem::path& dir, std::string_view cdName);

// The disc an archive remembers; nothing without a record, or with one that names no
// absolute path. Throws dos::Error when the record cannot be read.
std::optional<std::filesystem::path> readRememberedDisc(const std::filesystem::path& dir, std::string_view archiveName);
// What the remembered disc is; nothing for a record without it (or without a record).
// Throws dos::Error when the record cannot be read.
std::optional<std::string> readRememberedIdentity(const std::filesystem::path& dir, std::string_view archiveName);
// Records the disc (an absolute path without line ends; any other is not recorded, as
// laufwerke.cfg could not name it either) with what it is now, where it can be read.
// Throws dos::Error.
void rememberDisc(const std::filesystem::path& dir, std::string_view archiveName, const std::filesystem::path& disc);

// The code page an archive's disc was written in: its record's, else 437 (also where the
// record names none that is offered). Throws dos::Error when the record cannot be read.
pc::CodePage readCodePage(const std::filesystem::path& dir, std::string_view archiveName);
pc::CodePage readCodePage(const dos::DirectoryNames& dir, std::string_view archiveName);
// Records it; code page 437 needs no record. Throws dos::Error.
void recordCodePage(const std::filesystem::path& dir, std::string_view archiveName, pc::CodePage codePage);

}  // namespace frame::files
