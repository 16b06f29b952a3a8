/*
 * Checks where the program keeps its data, where it finds its help file and which former directory
 * it reports, then that the data directory can be created and written to. findProgramPlaces gets
 * its surroundings as a ProgramEnvironment value, so most cases need no change to the real
 * environment. CDARCHIV_DIR goes first, then the portable marker, then an absolute XDG data
 * directory, then the home directory. prepareProgramDirectory takes the places found and either
 * leaves a usable directory or throws dos::Error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "dos/errors.h"
#include "frame/program_directory.h"
#include "support/rig.h"
#include "support/without_file_capabilities.h"

namespace fs = std::filesystem;

namespace {

// Four places a program can stand in: a portable directory (marker and help file beside
// the program), a build tree (the help file beside it, no marker), an installed PREFIX/bin
// with PREFIX/share/cdarchiv, and a program with no help file anywhere.
struct Layout {
    // Must stay the first member: the paths below are initialised from root.path(), and members
    // are initialised in the order of their declaration.
    rig::TempDir root;
    fs::path portable = root.path() / "portable" / "cdarchiv";
    fs::path build = root.path() / "build" / "cdarchiv";
    fs::path installed = root.path() / "usr" / "bin" / "cdarchiv";
    fs::path bare = root.path() / "bare" / "cdarchiv";
    fs::path home = root.path() / "home";
    Layout() {
        rig::writeFile(portable, "program");
        rig::writeFile(portable.parent_path() / "rt.pth", "help");
        rig::writeFile(portable.parent_path() / "cdarchiv.portable", "");
        rig::writeFile(build, "program");
        rig::writeFile(build.parent_path() / "rt.pth", "help");
        rig::writeFile(installed, "program");
        rig::writeFile(root.path() / "usr" / "share" / "cdarchiv" / "rt.pth", "help");
        rig::writeFile(bare, "program");
    }
};

struct Case {
    const char* what;
    // A pointer to member, because the table is built before a Layout exists; it is applied to the
    // fresh Layout made for the case.
    fs::path Layout::*executable;
    // No value means the variable is unset, which differs from an empty string: an empty
    // CDARCHIV_DIR is refused, while an empty XDG value is passed over.
    std::optional<std::string> cdarchivDir;
    std::optional<std::string> xdgDataHome;
    std::string expectedDirectory;  // relative to the layout's root
    std::string expectedHelp;
    std::string expectedFormer;  // relative to the layout's root; "" for none
};

TEST(ProgramDirectory, IsChosenByEnvironmentThenPortableMarkerThenTheUsersDataDirectory) {
    const char* data = "home/.local/share/cdarchiv";
    const Case cases[] = {
        {"portable", &Layout::portable, {}, {}, "portable", "portable/rt.pth", ""},
        {"portable ignores XDG", &Layout::portable, {}, "/xdg", "portable", "portable/rt.pth", ""},
        {"build tree", &Layout::build, {}, {}, data, "build/rt.pth", "build"},
        {"build tree, XDG", &Layout::build, {}, "@/xdg", "xdg/cdarchiv", "build/rt.pth", "build"},
        {"installed", &Layout::installed, {}, {}, data, "usr/share/cdarchiv/rt.pth", "usr/bin"},
        {"installed, XDG", &Layout::installed, {}, "@/xdg", "xdg/cdarchiv", "usr/share/cdarchiv/rt.pth", "usr/bin"},
        {"installed, empty XDG", &Layout::installed, {}, "", data, "usr/share/cdarchiv/rt.pth", "usr/bin"},
        {"installed, relative XDG", &Layout::installed, {}, "data", data, "usr/share/cdarchiv/rt.pth", "usr/bin"},
        {"CDARCHIV_DIR wins", &Layout::installed, "@/mine", "@/xdg", "mine", "usr/share/cdarchiv/rt.pth", ""},
        {"CDARCHIV_DIR over portable", &Layout::portable, "@/mine", {}, "mine", "portable/rt.pth", ""},
        {"no help anywhere", &Layout::bare, {}, {}, data, "bare/rt.pth", "bare"},
    };
    for (const Case& c : cases) {
        Layout layout;
        // The temporary root is known only at run time, so a leading '@' stands for it: "@/xdg"
        // becomes the root followed by "/xdg". Values such as "data" or "" pass unchanged, which
        // keeps the relative and the empty case as they are.
        const auto rooted = [&](const std::optional<std::string>& value) -> std::optional<std::string> {
            if (value && value->starts_with('@')) return layout.root.path().string() + value->substr(1);
            return value;
        };
        const frame::ProgramEnvironment environment{layout.*c.executable, rooted(c.cdarchivDir), rooted(c.xdgDataHome),
                                                    layout.home};
        const frame::ProgramPlaces places = frame::findProgramPlaces(environment);
        EXPECT_EQ(places.directory, layout.root.path() / c.expectedDirectory) << c.what;
        EXPECT_EQ(places.helpFile, layout.root.path() / c.expectedHelp) << c.what;
        // An expected "" is compared with an empty path, since root / "" would give the root with
        // a trailing separator and not an empty path.
        EXPECT_EQ(places.formerDirectory, !c.expectedFormer.empty() ? layout.root.path() / c.expectedFormer : fs::path())
            << c.what;
        EXPECT_EQ(places.driveTable(), places.directory / "laufwerke.cfg") << c.what;
    }
}

TEST(ProgramDirectory, AnEmptyCdarchivDirIsRefusedNotTakenForUnset) {
    Layout layout;
    // The portable layout would give a directory if the variable were unset, so the exception can
    // only come from the empty value.
    const frame::ProgramEnvironment environment{layout.portable, "", {}, layout.home};
    EXPECT_THROW(frame::findProgramPlaces(environment), std::runtime_error);
}

TEST(ProgramDirectory, WithoutAnAbsoluteHomeOnlyANamedDirectoryServes) {
    Layout layout;
    EXPECT_THROW(frame::findProgramPlaces({layout.installed, {}, {}, std::nullopt}), std::runtime_error);
    const std::string xdg = (layout.root.path() / "xdg").string();
    // An absolute XDG directory is enough by itself; the home directory is needed only when
    // nothing else names a place.
    EXPECT_EQ(frame::findProgramPlaces({layout.installed, {}, xdg, std::nullopt}).directory, fs::path(xdg) / "cdarchiv");
}

TEST(ProgramDirectory, ARelativeHomeIsNeverTakenRelativeToTheCurrentDirectory) {
    // The value is copied into a string because the pointer from getenv need not stay valid once
    // setenv changes the variable.
    const std::optional<std::string> saved = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    ::setenv("HOME", "relative/home", 1);
    // Taken while HOME is relative; HOME is then put back before the checks, so that a failure
    // cannot leave the changed value to later tests.
    const frame::ProgramEnvironment environment = frame::ProgramEnvironment::ofThisProcess();
    if (saved)
        ::setenv("HOME", saved->c_str(), 1);
    else
        ::unsetenv("HOME");
    // Both outcomes are accepted: no home at all, or an absolute one found in some other way.
    if (environment.home) {
        EXPECT_TRUE(environment.home->is_absolute()) << *environment.home;
    }
}

TEST(ProgramDirectory, AMissingDirectoryIsCreatedWithItsParents) {
    rig::TempDir root;
    const frame::ProgramPlaces places{root.path() / "home" / ".local" / "share" / "cdarchiv", {}, {}};
    frame::prepareProgramDirectory(places);
    EXPECT_TRUE(fs::is_directory(places.directory));
    frame::prepareProgramDirectory(places);  // present: nothing to do
    EXPECT_TRUE(fs::is_directory(places.directory));
}

TEST(ProgramDirectory, ADirectoryThatCannotBeMadeIsAFailure) {
    rig::TempDir root;
    rig::writeFile(root.path() / "home", "a file, not a directory");
    // Two ways to fail: here a parent of the directory is a plain file, in the next line the
    // directory's own path is one.
    EXPECT_THROW(frame::prepareProgramDirectory({root.path() / "home" / "cdarchiv", {}, {}}), dos::Error);
    EXPECT_THROW(frame::prepareProgramDirectory({root.path() / "home", {}, {}}), dos::Error);
}

// Another user's directory (root hands it to nobody; another user gets one without write
// permission): refused, with the directory named.
TEST(ProgramDirectory, ADirectoryThisUserCannotWriteIsAFailure) {
    rig::TempDir root;
    const fs::path dir = root.path() / "theirs";
    fs::create_directory(dir);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    else
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes permission checks by its capabilities; without this the directory would count as
    // writable and the test would fail when run as root.
    const rig::WithoutFileCapabilities likeAnyUser;
    try {
        frame::prepareProgramDirectory({dir, {}, {}});
        ADD_FAILURE() << "an unwritable program directory was accepted";
    } catch (const dos::Error& refused) {
        // The message has to name the directory, and the code has to be the system's own reason,
        // so that the user can tell what to change.
        EXPECT_NE(refused.name().find(dir.string()), std::string::npos) << refused.name();
        EXPECT_EQ(refused.code(), EACCES);
    }
    fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
