// Versions before the portable marker kept their files beside the executable, so the
// archives of `./run` lay in the build tree. On the first start with the user's data
// directory (no archive there yet) they move there, so that deleting the build tree loses
// nothing. Only the program's own files move, each only where the data directory has no
// file of its name, and only regular files: a link stays where it is.

#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/host_file_move.h"
#include "dos/name_chars.h"
#include "frame/program_directory.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace frame {

namespace {

// The lock file of those versions: while one of them runs there, nothing is moved.
constexpr const char* kFormerLockFile = ".cdarchiv-lock";

// A slot name that can name files: 1 to 8 DOS name characters.
bool namesArchiveFiles(std::string_view slotName) {
    const std::string name = dos::trimRight(slotName);
    if (name.empty() || name.size() > 8) return false;
    for (char ch : name)
        if (!dos::isDosNameChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

// The archives' files first and the name files last: a move cut short leaves the data
// directory without a name file, so the next start moves the rest.
std::vector<std::string> programFileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (int slot = 1; slot <= files::kSlots; ++slot) {
        const std::string slotName = files::readSlotName(dir, slot);
        if (!namesArchiveFiles(slotName)) continue;
        const std::string listing = files::listing(slotName);
        names.insert(names.end(), {listing, files::filterFile(listing), files::catalogue(listing)});
    }
    for (std::string_view config : {files::kCdromCfg, files::kZielCfg, files::kArchivNr, files::kAktuellCfg, files::kDriveTable})
        names.emplace_back(config);
    for (int slot = 1; slot <= files::kSlots; ++slot) names.push_back(files::nameFile(slot));
    return names;
}

}  // namespace

int moveFormerProgramFiles(const ProgramPlaces& places) {
    const fs::path& from = places.formerDirectory;
    std::error_code error;
    if (from.empty() || fs::equivalent(from, places.directory, error)) return 0;
    if (!files::anyNameFile(from) || files::anyNameFile(places.directory)) return 0;
    const dos::HostFileLockProbe formerRun(from / kFormerLockFile);
    if (formerRun.heldByOther()) return 0;
    int moved = 0;
    for (const std::string& name : programFileNames(from)) {
        if (!files::exists(from, name)) continue;
        const fs::path source = files::path(from, name);
        if (dos::isHostRegularFile(source) && dos::moveHostFileNoReplace(source, places.directory / source.filename()))
            ++moved;
    }
    return moved;
}

}  // namespace frame
