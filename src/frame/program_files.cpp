#include "frame/program_files.h"

#include <algorithm>
#include <array>
#include <vector>

#include "dos/cp437.h"
#include "dos/find.h"
#include "dos/text_file.h"
#include "frame/disc_identity.h"
#include "frame/program_directory.h"

namespace frame::files {

namespace {

constexpr std::array<std::string_view, 7> kOwnFiles = {
    kCdromCfg, kZielCfg, kArchivNr, kAktuellCfg, kDriveTable, kProgram, kHelpFileName,
};
// The files the program makes for a while, whose base names are reserved too.
constexpr std::array<std::string_view, 4> kPassingFiles = {
    kAllArchivesResult, kOneArchiveResult, kSearchText, kCatalogueBuildCopies,
};

std::string_view baseName(std::string_view fileName) { return fileName.substr(0, fileName.find('.')); }

bool sameName(std::string_view a, std::string_view b) { return dos::upcase(a) == dos::upcase(b); }

bool isNameFileName(std::string_view name) {
    for (int slot = 1; slot <= kSlots; ++slot)
        if (name == nameFile(slot)) return true;
    return false;
}

}  // namespace

bool isOwnFile(std::string_view fileName) {
    return isNameFileName(fileName) ||
           std::any_of(kOwnFiles.begin(), kOwnFiles.end(), [&](std::string_view own) { return sameName(own, fileName); });
}

bool isReservedBaseName(std::string_view name) {
    auto hasThatBaseName = [&](std::string_view file) { return sameName(baseName(file), name); };
    return isNameFileName(name) || std::any_of(kOwnFiles.begin(), kOwnFiles.end(), hasThatBaseName) ||
           std::any_of(kPassingFiles.begin(), kPassingFiles.end(), hasThatBaseName);
}

std::string nameFile(int slot) {
    std::string name = "!";
    name += std::to_string(slot);  // not "!" + ...: GCC 12 warns falsely about that form
    return name;
}

std::string listing(std::string_view cdName) { return dos::trimRight(cdName); }
std::string filterFile(std::string_view archiveName) { return dos::trimRight(archiveName) + ".spe"; }
std::string catalogue(std::string_view baseName) { return std::string(baseName) + ".DAT"; }
std::string discRecord(std::string_view archiveName) { return dos::trimRight(archiveName) + ".cd"; }
std::string entryRecord(std::string_view archiveName) { return dos::trimRight(archiveName) + ".ent"; }
std::string noDescriptionsRecord(std::string_view archiveName) { return dos::trimRight(archiveName) + ".ohn"; }
std::string codePageRecord(std::string_view archiveName) { return dos::trimRight(archiveName) + ".cp"; }

std::vector<std::string> archiveFiles(std::string_view archiveName) {
    const std::string name = listing(archiveName);
    return {name, filterFile(name), catalogue(name), discRecord(name), noDescriptionsRecord(name), codePageRecord(name),
            entryRecord(name)};
}

std::filesystem::path path(const std::filesystem::path& dir, std::string_view name) { return dos::entryPath(dir, name); }

bool exists(const std::filesystem::path& dir, std::string_view name) { return exists(dos::DirectoryNames(dir), name); }

std::filesystem::path path(const dos::DirectoryNames& dir, std::string_view name) { return dir.entryPath(name); }

bool exists(const dos::DirectoryNames& dir, std::string_view name) { return dir.holds(name); }

bool anyMatches(const std::filesystem::path& dir, std::string_view pattern) { return dos::existsInDirectory(dir, pattern); }

std::string itemRead(const std::filesystem::path& dir, std::string_view name) { return dos::readFirstItem(path(dir, name)); }
std::string lineRead(const std::filesystem::path& dir, std::string_view name) { return dos::readFirstLine(path(dir, name)); }

void writeLine(const std::filesystem::path& dir, std::string_view name, std::string_view value) {
    dos::writeTextFile(path(dir, name), {std::string(value)});
}

void remove(const std::filesystem::path& dir, std::string_view name) { dos::removeFile(dir, name); }

void removeMatching(const std::filesystem::path& dir, std::string_view pattern) { dos::removeMatching(dir, pattern); }

void removeResults(const std::filesystem::path& dir) {
    remove(dir, kAllArchivesResult);
    remove(dir, kOneArchiveResult);
}

bool nameFileExists(const std::filesystem::path& dir, int slot) { return anyMatches(dir, nameFile(slot)); }

bool slotTaken(const std::filesystem::path& dir, int slot) { return anyMatches(dir, nameFile(slot) + ".*"); }

bool anyNameFile(const std::filesystem::path& dir) { return anyMatches(dir, "!*.*"); }

std::string readSlotName(const std::filesystem::path& dir, int slot) { return readSlotName(dos::DirectoryNames(dir), slot); }

bool nameFileExists(const dos::DirectoryNames& dir, int slot) { return dir.anyMatches(nameFile(slot)); }

std::string readSlotName(const dos::DirectoryNames& dir, int slot) {
    if (!nameFileExists(dir, slot)) return {};
    const std::filesystem::path file = path(dir, nameFile(slot));
    // A directory, pipe or link of that name takes the slot but names no archive; it is
    // never opened (a pipe would wait for ever).
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) return {};
    return dos::readFirstItem(file);
}

void writeSlotName(const std::filesystem::path& dir, int slot, std::string_view name) { writeLine(dir, nameFile(slot), name); }

std::filesystem::path listingPath(const std::filesystem::path& dir, std::string_view cdName) { return path(dir, listing(cdName)); }

namespace {

// A text file line holds no line end and no end-of-text mark.
bool fitsOneLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\x1A\0", 4)) == std::string_view::npos; }

}  // namespace

std::optional<std::filesystem::path> readRememberedDisc(const std::filesystem::path& dir, std::string_view archiveName) {
    const std::string record = discRecord(archiveName);
    if (dos::trimRight(archiveName).empty() || !exists(dir, record)) return std::nullopt;
    const std::filesystem::path disc = lineRead(dir, record);
    if (!disc.is_absolute()) return std::nullopt;
    return disc;
}

std::optional<std::string> readRememberedIdentity(const std::filesystem::path& dir, std::string_view archiveName) {
    const std::string record = discRecord(archiveName);
    if (dos::trimRight(archiveName).empty() || !exists(dir, record)) return std::nullopt;
    const auto reader = dos::openHostFileNoLink(path(dir, record), record);
    dos::LineReader lines(*reader);
    std::string line;
    if (!lines.next(line) || !lines.next(line) || line.empty()) return std::nullopt;
    return line;
}

void rememberDisc(const std::filesystem::path& dir, std::string_view archiveName, const std::filesystem::path& disc) {
    if (!disc.is_absolute() || !fitsOneLine(disc.native())) return;
    std::vector<std::string> lines = {disc.native()};
    if (const std::optional<std::string> identity = lookAtDisc(disc).identity) lines.push_back(*identity);
    dos::writeTextFile(path(dir, discRecord(archiveName)), lines);
}

pc::CodePage readCodePage(const std::filesystem::path& dir, std::string_view archiveName) {
    return readCodePage(dos::DirectoryNames(dir), archiveName);
}

pc::CodePage readCodePage(const dos::DirectoryNames& dir, std::string_view archiveName) {
    const std::string record = codePageRecord(archiveName);
    if (dos::trimRight(archiveName).empty() || !exists(dir, record)) return pc::CodePage::Cp437;
    return pc::codePageNumbered(dos::trimRight(dos::readFirstItem(path(dir, record)))).value_or(pc::CodePage::Cp437);
}

void recordCodePage(const std::filesystem::path& dir, std::string_view archiveName, pc::CodePage codePage) {
    if (codePage == pc::CodePage::Cp437) {
        remove(dir, codePageRecord(archiveName));
        return;
    }
    writeLine(dir, codePageRecord(archiveName), std::to_string(pc::numberOf(codePage)));
}

}  // namespace frame::files
