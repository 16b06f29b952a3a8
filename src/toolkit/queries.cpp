// DOS queries on top of the DOS layer: existence, drives and their space.
#include <cctype>

#include "dos/find.h"
#include "dos/name_chars.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
// The drive letter of "E:" or "E", upper-cased; 0 when the text names no drive.
char driveLetter(std::string_view drive) {
    if (drive.empty() || !dos::isDriveLetter(drive[0])) return 0;
    if (drive.size() > 1 && drive[1] != ':') return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
}
}  // namespace

bool Toolkit::EXISTS(std::string_view dosPattern) { return dos_.exists(dosPattern); }

bool Toolkit::EXISTS(const std::filesystem::path& dir, std::string_view pattern) { return dos::existsInDirectory(dir, pattern); }

bool Toolkit::DRIVEREADY(std::string_view drive) {
    const char letter = driveLetter(drive);
    return letter != 0 && dos_.driveReady(letter);
}

std::string Toolkit::CRDRIVE() const { return std::string{dos_.currentDrive(), ':'}; }

void Toolkit::SETDRIVE(std::string_view drive) {
    if (const char letter = driveLetter(drive)) dos_.setCurrentDrive(letter);
}

std::uint64_t Toolkit::DISKSPACE() { return dos_.freeBytes(dos_.currentDrive()); }

std::uint64_t Toolkit::DISKRANGE() { return dos_.totalBytes(dos_.currentDrive()); }

}  // namespace toolkit
