// The command line's side of moving an earlier version's archives out of its build tree:
// --archive moves them as the full-screen start does, so that its new archive does not
// make the full-screen start see an archive there and leave the old ones behind unsaid;
// the commands that only read leave the files where they are and tell where they lie.

#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/messages.h"
#include "dos/cp437.h"
#include "dos/directory_lock.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + dos::cp437ToUtf8(name);
    return text;
}

void tellWhereTheyLie(const fs::path& former) {
    say("die Archive einer früheren Version liegen noch in " + inQuotes(former.string()) +
        "; cdarchiv --archive oder der Start im Vollbild zieht sie um.");
}

void tellMove(const frame::FormerFilesMove& move, const fs::path& to) {
    if (move.moved > 0)
        say("die Archive aus dem Build-Verzeichnis " + inQuotes(move.from.string()) + " liegen jetzt in " + inQuotes(to.string()) + ".");
    if (!move.left.empty()) say("nicht umgezogen: " + joined(move.left) + "; sie bleiben in " + inQuotes(move.from.string()) + ".");
}

}  // namespace

fs::path programDirectoryFor(const frame::ProgramPlaces& places, DirectoryUse use) {
    if (!frame::formerProgramFilesWaiting(places)) return places.directory;
    if (use == DirectoryUse::Read) {
        tellWhereTheyLie(places.formerDirectory);
        return places.directory;
    }
    frame::prepareProgramDirectory(places);
    try {
        const dos::DirectoryLock oneRunPerDirectory(places.directory);
        tellMove(frame::moveFormerProgramFiles(places), places.directory);
    } catch (const dos::Error&) {
        throw;
    } catch (const std::runtime_error&) {  // the full-screen program runs there and moves them itself
        tellWhereTheyLie(places.formerDirectory);
    }
    return places.directory;
}

}  // namespace cli
