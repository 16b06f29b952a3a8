#include "cli/relink_command.h"

#include <string>
#include <system_error>

#include "cli/cli.h"
#include "cli/known_discs.h"
#include "cli/locked_boxes.h"
#include "cli/messages.h"
#include "dos/cp437.h"
#include "frame/disc_identity.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

fs::path folderOf(const std::string& operand) {
    fs::path folder = fs::absolute(operand).lexically_normal();
    return folder.filename().empty() ? folder.parent_path() : folder;
}

// `path` below `folder`: what follows it; nothing for a path elsewhere.
std::optional<fs::path> below(const fs::path& path, const fs::path& folder) {
    const fs::path rest = path.lexically_relative(folder);
    if (rest.empty() || rest == "." || *rest.begin() == "..") return std::nullopt;
    return rest;
}

// The disc at its new place, checked; returns the line for stdout. Throws Refused.
std::string relinkOne(const KnownDisc& known, const fs::path& moved, LockedBoxes& locked) {
    const frame::DiscLook look = frame::lookAtDisc(moved);
    if (!look.identity) throw Refused(moved.string() + ": " + dos::cp437ToUtf8(look.why) + ".");
    if (known.identity && *known.identity != *look.identity) throw Refused("unter " + moved.string() + " liegt eine andere CD.");
    if (!locked.lock(known.box)) throw Refused("seine Kiste ist in Gebrauch.");
    frame::files::rememberDisc(known.box.dir, known.name, moved);
    return archiveLabel(known.box, dos::cp437ToUtf8(known.name)) + '\t' + moved.string() + '\n';
}

}  // namespace

int relinkDiscs(const Call& call, const Store& store) {
    const fs::path from = folderOf(call.operands[0]), to = folderOf(call.operands[1]);
    std::error_code error;
    if (!fs::is_directory(to, error)) throw WrongCall("der Ordner " + inQuotes(call.operands[1]) + " ist nicht da.");
    LockedBoxes locked;
    bool all = true, any = false;
    for (const KnownDisc& known : knownDiscs(store)) {
        const std::optional<fs::path> rest = below(known.path, from);
        if (!rest) continue;
        any = true;
        try {
            printOut(relinkOne(known, to / *rest, locked));
        } catch (const Refused& e) {
            say(archiveLabel(known.box, dos::cp437ToUtf8(known.name)) + ": nicht umgestellt: " + e.what());
            all = false;
        }
    }
    if (!any) say("keine gemerkte CD liegt unter " + from.string() + ".");
    return all && any ? kFound : kNothingFound;
}

}  // namespace cli
