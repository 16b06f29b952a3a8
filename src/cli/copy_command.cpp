#include "cli/copy_command.h"

#include <optional>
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
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

using Archive = NamedArchive;

// The drive table the disc is read through: the listing's drive mapped to the remembered
// disc, else the box's own laufwerke.cfg.
dos::DriveTable driveTableFor(const Archive& archive, char letter) {
    if (const auto disc = frame::files::readRememberedDisc(archive.box.dir, archive.name)) {
        dos::DriveTable table;
        table.map(letter, disc->string());
        return table;
    }
    const fs::path tableFile = archive.box.dir / "laufwerke.cfg";
    std::error_code error;
    if (!fs::exists(tableFile, error)) return {};
    return dos::DriveTable::read(*dos::openHostFileNoLink(tableFile, "laufwerke.cfg"));
}

fs::path targetDirectory(const Call& call) {
    const fs::path target = call.operands.size() > 2 ? fs::path(call.operands[2]) : fs::current_path();
    std::error_code error;
    if (!fs::is_directory(target, error)) throw WrongCall("das Ziel " + inQuotes(target.string()) + " ist kein Verzeichnis.");
    return target;
}

}  // namespace

int copyFromDisc(const Call& call, const Store& store) {
    const Archive archive = archiveNamed(store, call.operands[0]);
    const std::string& pathText = call.operands[1];
    const fs::path targetDir = targetDirectory(call);
    if (dos::hasUnmappable(pathText)) {
        say(inQuotes(pathText) + " ist nicht auf der Disc.");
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
        say(inQuotes(pathText) + " ist nicht auf der Disc.");
        return kNothingFound;
    }
    if (!dos.driveReady(letter)) {
        say("die Disc von " + archiveLabel(archive.box, dos::cp437ToUtf8(archive.name)) + " ist nicht lesbar.");
        return kFailed;
    }
    const auto where = dos.resolve(dosPath);
    if (!where || !where->exists) {
        say(inQuotes(pathText) + " ist nicht auf der Disc.");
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

}  // namespace cli
