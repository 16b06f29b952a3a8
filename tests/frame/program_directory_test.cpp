#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dos/errors.h"
#include "frame/program_directory.h"
#include "support/rig.h"

namespace fs = std::filesystem;

namespace {

// Three places a program can stand in: a build or portable directory with the help file
// beside the program, an installed PREFIX/bin with PREFIX/share/cdarchiv, and a program
// with no help file anywhere.
struct Layout {
    rig::TempDir root;
    fs::path portable = root.path() / "portable" / "cdarchiv";
    fs::path installed = root.path() / "usr" / "bin" / "cdarchiv";
    fs::path bare = root.path() / "bare" / "cdarchiv";
    fs::path home = root.path() / "home";
    Layout() {
        rig::writeFile(portable, "program");
        rig::writeFile(portable.parent_path() / "rt.pth", "help");
        rig::writeFile(installed, "program");
        rig::writeFile(root.path() / "usr" / "share" / "cdarchiv" / "rt.pth", "help");
        rig::writeFile(bare, "program");
    }
};

struct Case {
    const char* what;
    fs::path Layout::*executable;
    std::optional<std::string> cdarchivDir;
    std::optional<std::string> xdgDataHome;
    std::string expectedDirectory;  // relative to the layout's root
    std::string expectedHelp;
};

TEST(ProgramDirectory, IsChosenByEnvironmentThenHelpBesideTheProgramThenTheUsersDataDirectory) {
    const Case cases[] = {
        {"portable", &Layout::portable, {}, {}, "portable", "portable/rt.pth"},
        {"portable ignores XDG", &Layout::portable, {}, "/xdg", "portable", "portable/rt.pth"},
        {"installed", &Layout::installed, {}, {}, "home/.local/share/cdarchiv", "usr/share/cdarchiv/rt.pth"},
        {"installed, XDG", &Layout::installed, {}, "@/xdg", "xdg/cdarchiv", "usr/share/cdarchiv/rt.pth"},
        {"installed, empty XDG", &Layout::installed, {}, "", "home/.local/share/cdarchiv", "usr/share/cdarchiv/rt.pth"},
        {"installed, relative XDG", &Layout::installed, {}, "data", "home/.local/share/cdarchiv", "usr/share/cdarchiv/rt.pth"},
        {"CDARCHIV_DIR wins", &Layout::installed, "@/mine", "@/xdg", "mine", "usr/share/cdarchiv/rt.pth"},
        {"CDARCHIV_DIR over portable", &Layout::portable, "@/mine", {}, "mine", "portable/rt.pth"},
        {"empty CDARCHIV_DIR", &Layout::portable, "", {}, "portable", "portable/rt.pth"},
        {"no help anywhere", &Layout::bare, {}, {}, "home/.local/share/cdarchiv", "bare/rt.pth"},
    };
    for (const Case& c : cases) {
        Layout layout;
        const auto rooted = [&](const std::optional<std::string>& value) -> std::optional<std::string> {
            if (value && value->starts_with('@')) return layout.root.path().string() + value->substr(1);
            return value;
        };
        const frame::ProgramEnvironment environment{layout.*c.executable, rooted(c.cdarchivDir), rooted(c.xdgDataHome),
                                                    layout.home};
        const frame::ProgramPlaces places = frame::findProgramPlaces(environment);
        EXPECT_EQ(places.directory, layout.root.path() / c.expectedDirectory) << c.what;
        EXPECT_EQ(places.helpFile, layout.root.path() / c.expectedHelp) << c.what;
    }
}

TEST(ProgramDirectory, AMissingDirectoryIsCreatedWithItsParents) {
    rig::TempDir root;
    const frame::ProgramPlaces places{root.path() / "home" / ".local" / "share" / "cdarchiv", {}};
    frame::createProgramDirectory(places);
    EXPECT_TRUE(fs::is_directory(places.directory));
    frame::createProgramDirectory(places);  // present: nothing to do
    EXPECT_TRUE(fs::is_directory(places.directory));
}

TEST(ProgramDirectory, ADirectoryThatCannotBeMadeIsAFailure) {
    rig::TempDir root;
    rig::writeFile(root.path() / "home", "a file, not a directory");
    const frame::ProgramPlaces places{root.path() / "home" / "cdarchiv", {}};
    EXPECT_THROW(frame::createProgramDirectory(places), dos::Error);
}

}  // namespace
