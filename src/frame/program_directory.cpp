#include "frame/program_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace fs = std::filesystem;

namespace frame {

namespace {

std::optional<std::string> environmentValue(const char* name) {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}

fs::path homeOfThisUser() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return "/";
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
    return environment.home / ".local" / "share" / "cdarchiv";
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
    const bool portable = isRegularFile(besideHelp);
    ProgramPlaces places;
    places.helpFile = portable || !isRegularFile(sharedHelp) ? besideHelp : sharedHelp;
    if (environment.cdarchivDir && !environment.cdarchivDir->empty())
        places.directory = fs::absolute(*environment.cdarchivDir);
    else if (portable)
        places.directory = beside;
    else
        places.directory = userDataDirectory(environment);
    return places;
}

ProgramPlaces findProgramPlaces() { return findProgramPlaces(ProgramEnvironment::ofThisProcess()); }

void createProgramDirectory(const ProgramPlaces& places) {
    std::error_code error;
    if (fs::is_directory(places.directory, error)) return;
    fs::create_directories(places.directory, error);
    if (error)
        throw dos::Error(dos::op::create(), dos::utf8ToCp437(places.directory.string()), dos::reasonFor(error.value()),
                         error.value());
}

}  // namespace frame
