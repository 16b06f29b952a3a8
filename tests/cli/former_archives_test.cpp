// The command line and an earlier version's build tree: --archive moves its archives into
// the data directory as the full-screen start does; the reading commands move nothing and
// say where they lie.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "support/rig.h"

namespace fs = std::filesystem;

namespace {

struct FormerArchives {
    rig::TempDir root;
    frame::ProgramPlaces places{root.path() / "data" / "cdarchiv", {}, root.path() / "build"};

    FormerArchives() {
        rig::writeFile(places.formerDirectory / "!1", "PEGASUS \r\n");
        rig::writeFile(places.formerDirectory / "PEGASUS", "E:\\DOOM.ZIP\r\n");
        rig::writeFile(places.formerDirectory / "PEGASUS.cd", "/srv/cds/pegasus.iso\n");
    }

    std::string stderrOf(cli::DirectoryUse use) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(cli::programDirectoryFor(places, use), places.directory);
        return testing::internal::GetCapturedStderr();
    }
};

TEST(FormerArchivesOnTheCommandLine, AReadingCommandTellsWhereTheyLie) {
    FormerArchives former;
    const std::string told = former.stderrOf(cli::DirectoryUse::Read);
    EXPECT_NE(told.find("liegen noch in „" + former.places.formerDirectory.string() + "“"), std::string::npos) << told;
    EXPECT_TRUE(fs::exists(former.places.formerDirectory / "PEGASUS"));
    EXPECT_FALSE(fs::exists(former.places.directory));
}

TEST(FormerArchivesOnTheCommandLine, ArchivingMovesThemFirst) {
    FormerArchives former;
    const std::string told = former.stderrOf(cli::DirectoryUse::Archive);
    EXPECT_NE(told.find("liegen jetzt in „" + former.places.directory.string() + "“"), std::string::npos) << told;
    for (const char* name : {"!1", "PEGASUS", "PEGASUS.cd"}) {
        EXPECT_TRUE(fs::exists(former.places.directory / name)) << name;
        EXPECT_FALSE(fs::exists(former.places.formerDirectory / name)) << name;
    }
    EXPECT_EQ(former.stderrOf(cli::DirectoryUse::Read), "") << "once moved, nothing is left to tell";
}

}  // namespace
