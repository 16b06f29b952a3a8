#include "frame/program_directory.h"

#include <pwd.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "frame/program_files.h"
#include "frame/shelf.h"

namespace fs = std::filesystem;

namespace frame {

namespace {

std::optional<std::string> environmentValue(const char* name) {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}

std::optional<fs::path> homeOfThisUser() {
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute()) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && fs::path(user->pw_dir).is_absolute())
        return user->pw_dir;
    return std::nullopt;
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The per-user data directory; a relative $XDG_DATA_HOME is ignored, as the XDG base
// directory rules ask.
fs::path userDataDirectory(const ProgramEnvironment& environment) {
    if (environment.xdgDataHome && fs::path(*environment.xdgDataHome).is_absolute())
        return fs::path(*environment.xdgDataHome) / "cdarchiv";
    if (!environment.home)
        throw std::runtime_error(
            "kein Programmverzeichnis: HOME ist kein absoluter Pfad und der Benutzer hat kein "
            "Heimatverzeichnis; CDARCHIV_DIR oder XDG_DATA_HOME kann es nennen.");
    return *environment.home / ".local" / "share" / "cdarchiv";
}

std::string shownPath(const fs::path& dir) { return dos::utf8ToCp437("Programmverzeichnis " + dir.string()); }

[[noreturn]] void refuse(const std::string& operation, const fs::path& dir, int error) {
    throw dos::Error(operation, shownPath(dir), dos::reasonFor(error), error);
}

}  // namespace

ProgramEnvironment ProgramEnvironment::ofThisProcess() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error("Programmverzeichnis nicht gefunden (/proc/self/exe: " +
                                 dos::cp437ToUtf8(dos::reasonFor(error.value())) + ")");
    return {std::move(executable), environmentValue("CDARCHIV_DIR"), environmentValue("XDG_DATA_HOME"), homeOfThisUser()};
}

ProgramPlaces findProgramPlaces(const ProgramEnvironment& environment) {
    const fs::path beside = environment.executable.parent_path();
    const fs::path besideHelp = beside / kHelpFileName;
    const fs::path sharedHelp = beside.parent_path() / "share" / "cdarchiv" / kHelpFileName;
    ProgramPlaces places;
    places.helpFile = isRegularFile(besideHelp) || !isRegularFile(sharedHelp) ? besideHelp : sharedHelp;
    if (environment.cdarchivDir) {
        if (environment.cdarchivDir->empty())
            throw std::runtime_error("CDARCHIV_DIR ist gesetzt, aber leer; es muss das Programmverzeichnis nennen.");
        places.directory = fs::absolute(*environment.cdarchivDir);
    } else if (isRegularFile(beside / kPortableMarker)) {
        places.directory = beside;
    } else {
        places.directory = userDataDirectory(environment);
        places.formerDirectory = beside;
    }
    return places;
}

std::filesystem::path ProgramPlaces::driveTable() const { return files::path(directory, files::kDriveTable); }

ProgramPlaces findProgramPlaces() { return findProgramPlaces(ProgramEnvironment::ofThisProcess()); }

std::optional<fs::path> shelfOfThisProcess() {
    const char* shelf = std::getenv("CDARCHIV_SHELF");
    if (std::getenv("CDARCHIV_DIR") || !shelf || !*shelf) return std::nullopt;
    return fs::absolute(shelf);
}

ProgramPlaces findProgramPlacesOnShelf(const ProgramEnvironment& environment, const fs::path& shelf) {
    ProgramEnvironment onShelf = environment;
    onShelf.cdarchivDir = shelf::boxToOpen(fs::absolute(shelf)).dir.string();
    return findProgramPlaces(onShelf);
}

void prepareProgramDirectory(const ProgramPlaces& places) {
    const fs::path& dir = places.directory;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(dir, error))) {
        fs::create_directories(dir, error);
        if (error) refuse(dos::op::create(), dir, error.value());
    }
    if (!fs::is_directory(dir, error))
        throw dos::Error(dos::op::create(), shownPath(dir), dos::cp437("Kein Verzeichnis"), ENOTDIR);
    // Program files in a shelf's root would be seen by no search of the shelf.
    if (shelf::isShelf(dir)) throw std::runtime_error(shelf::shelfIsNoProgramDirectory(dir));
    // Another user's directory, a read-only one or one on a read-only disk: this run could
    // keep nothing there, and no lock would keep a second run out.
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) refuse(dos::op::write(), dir, errno);
}

void prepareBox(const fs::path& shelf, const fs::path& box) {
    shelf::makeBox(shelf, box.filename().string());
    prepareProgramDirectory({box, {}, {}});
    shelf::noteOpenedBox(shelf, box.filename().string());
}

}  // namespace frame
