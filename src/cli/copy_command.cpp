#include "cli/copy_command.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "cli/archive_named.h"
#include "cli/cli.h"
#include "cli/messages.h"
#include "copy/block_copy.h"
#include "dos/cp437.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "dos/path.h"
#include "dos/tree_listing.h"
#include "frame/disc_identity.h"
#include "frame/program_files.h"
#include "frame/remembered_disc.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

using Archive = NamedArchive;

std::string labelOf(const Archive& archive) { return archiveLabel(archive.box, dos::cp437ToUtf8(archive.name)); }

// Why a disc at `path` cannot be read, for the message.
std::string unreadable(const Archive& archive, const fs::path& path, const std::string& why) {
    return "die CD von " + labelOf(archive) + " ist nicht lesbar: " + path.string() + ": " + dos::cp437ToUtf8(why) + ".";
}

// The remembered disc, when it can be read and is still the disc it was. Throws Refused.
std::optional<fs::path> rememberedDisc(const Archive& archive) {
    const std::optional<frame::CheckedDisc> disc = frame::checkRememberedDisc(archive.box.dir, archive.name);
    if (!disc) return std::nullopt;
    if (disc->state == frame::DiscState::Unreadable) throw Refused(unreadable(archive, disc->path, disc->why));
    if (disc->state == frame::DiscState::Other)
        throw Refused("unter " + disc->path.string() + " liegt eine andere CD als die von " + labelOf(archive) +
                      "; sie wird nicht gelesen (wohin die CD gezogen ist, sagt cdarchiv --relink ALT NEU).");
    return disc->path;
}

// The drive table the disc is read through: the listing's drive mapped to the remembered
// disc, else the box's own laufwerke.cfg.
dos::DriveTable driveTableFor(const Archive& archive, char letter) {
    if (const auto disc = rememberedDisc(archive)) {
        dos::DriveTable table;
        table.map(letter, disc->string());
        return table;
    }
    const fs::path tableFile = frame::files::path(archive.box.dir, frame::files::kDriveTable);
    std::error_code error;
    if (!fs::exists(tableFile, error)) return {};
    return dos::DriveTable::read(*dos::openHostFileNoLink(tableFile, std::string(frame::files::kDriveTable)));
}

fs::path targetDirectory(const Call& call) {
    const fs::path target = call.operands.size() > 2 ? fs::path(call.operands[2]) : fs::current_path();
    std::error_code error;
    if (!fs::is_directory(target, error)) throw WrongCall("das Ziel " + inQuotes(target.string()) + " ist kein Verzeichnis.");
    return target;
}

int copyFile(const Call& call, const Store& store) {
    const Archive archive = archiveNamed(store, call.operands[0]);
    const std::string& pathText = call.operands[1];
    const fs::path targetDir = targetDirectory(call);
    if (dos::hasUnmappable(pathText)) {
        say(inQuotes(pathText) + " ist nicht auf der CD.");
        return kNothingFound;
    }
    const std::string listingName = frame::files::listing(archive.name);
    const char letter = dos::listingDrive(frame::files::listingPath(archive.box.dir, listingName), listingName);
    if (letter == 0) throw WrongCall("die Pfadliste von " + inQuotes(archiveLabel(archive.box, dos::cp437ToUtf8(archive.name))) + " ist leer.");
    dos::Dos dos{dos::Drives(driveTableFor(archive, letter))};
    dos.setCurrentDrive(letter);
    const std::string dosPath = dos::utf8ToCp437(pathText);
    const auto parsed = dos::parseDosPath(dosPath, letter);
    if (!parsed || parsed->letter != letter || parsed->components.empty()) {
        say(inQuotes(pathText) + " ist nicht auf der CD.");
        return kNothingFound;
    }
    if (!dos.driveReady(letter)) {
        const auto mapped = dos.drives().table().mappedPath(letter);
        if (!mapped) say("die CD von " + labelOf(archive) + " ist nicht lesbar: Laufwerk " + std::string{letter, ':'} + " nicht bereit.");
        else say(unreadable(archive, *mapped, frame::lookAtDisc(*mapped).why));
        return kFailed;
    }
    const auto where = dos.resolve(dosPath);
    if (!where || !where->exists) {
        say(inQuotes(pathText) + " ist nicht auf der CD.");
        return kNothingFound;
    }
    const std::string fileName = where->path.back();
    if (fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
        say(inQuotes(pathText) + ": dieser Name taugt nicht als Dateiname.");
        return kFailed;
    }
    const auto source = dos.openRead(dosPath);  // refuses links, directories and devices
    const fs::path target = targetDir / dos::cp437ToUtf8(fileName);
    dos::removeStaleTemporaries(targetDir);  // what copies killed half way left there
    const auto writer = dos::createHostFile(target, fileName);
    if (copy::copyInBlocks(*source, *writer, [](std::uint64_t, bool) {}) != copy::CopyOutcome::Copied) {
        say(inQuotes(pathText) + ": Fehler beim Kopieren nach " + target.string() + ".");
        return kFailed;
    }
    return kFound;
}

}  // namespace

int copyFromDisc(const Call& call, const Store& store) {
    try {
        return copyFile(call, store);
    } catch (const Refused& e) {
        say(e.what());
        return kFailed;
    }
}

}  // namespace cli
