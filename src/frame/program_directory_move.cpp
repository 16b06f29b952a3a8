// Versions before the portable marker kept their files beside the executable, so the
// archives of `./run` lay in the build tree. On the first start with the user's data
// directory (no archive there yet) they move there, so that deleting the build tree loses
// nothing. Only the program's own files move, only regular files (a link stays where it
// is), and one archive at a time with every file it has, or none of them.

#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_file_move.h"
#include "dos/name_chars.h"
#include "frame/program_directory.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace frame {

namespace {

// A slot name that can name files: 1 to 8 DOS name characters.
bool namesArchiveFiles(std::string_view slotName) {
    const std::string name = dos::trimRight(slotName);
    if (name.empty() || name.size() > 8) return false;
    for (char ch : name)
        if (!dos::isDosNameChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

// Files that move together, and what the notice calls them when they stay.
struct MoveGroup {
    std::string label;
    std::vector<std::string> names;
    bool archive = false;  // else a settings file, which stays quietly beside a namesake
};

// Each archive with its name file, then each settings file on its own.
std::vector<MoveGroup> moveGroups(const fs::path& dir) {
    std::vector<MoveGroup> groups;
    for (int slot = 1; slot <= files::kSlots; ++slot) {
        if (!files::nameFileExists(dir, slot)) continue;
        const std::string slotName = files::readSlotName(dir, slot);
        MoveGroup group{dos::trimRight(slotName), {}, true};
        if (namesArchiveFiles(slotName)) group.names = files::archiveFiles(slotName);
        if (group.label.empty()) group.label = files::nameFile(slot);
        group.names.push_back(files::nameFile(slot));
        groups.push_back(std::move(group));
    }
    for (std::string_view config : {files::kCdromCfg, files::kZielCfg, files::kArchivNr, files::kAktuellCfg, files::kDriveTable})
        groups.push_back({std::string(config), {std::string(config)}, false});
    return groups;
}

// The group's files that are there to move, each to its place in `to`.
std::vector<dos::HostFileMove> movesOf(const MoveGroup& group, const fs::path& from, const fs::path& to) {
    std::vector<dos::HostFileMove> moves;
    for (const std::string& name : group.names) {
        if (!files::exists(from, name)) continue;
        const fs::path source = files::path(from, name);
        if (dos::isHostRegularFile(source)) moves.emplace_back(source, to / source.filename());
    }
    return moves;
}

}  // namespace

bool formerProgramFilesWaiting(const ProgramPlaces& places) {
    const fs::path& from = places.formerDirectory;
    std::error_code error;
    if (from.empty() || fs::equivalent(from, places.directory, error)) return false;
    return files::anyNameFile(from) && !files::anyNameFile(places.directory);
}

FormerFilesMove moveFormerProgramFiles(const ProgramPlaces& places) {
    if (!formerProgramFilesWaiting(places)) return {};
    const dos::HostFileLockProbe formerRun(places.formerDirectory / files::kFormerLockFile);
    if (formerRun.heldByOther()) return {};
    FormerFilesMove result{places.formerDirectory, 0, {}};
    for (const MoveGroup& group : moveGroups(places.formerDirectory)) {
        const auto moves = movesOf(group, places.formerDirectory, places.directory);
        if (moves.empty()) continue;
        bool failed = false;
        bool moved = false;
        try {
            moved = dos::moveHostFilesTogether(moves);
        } catch (const dos::Error&) {
            failed = true;
        }
        if (moved) result.moved += static_cast<int>(moves.size());
        if (failed || (!moved && group.archive)) result.left.push_back(group.label);
    }
    return result;
}

}  // namespace frame
