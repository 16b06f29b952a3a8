// F8 remembers the disc it listed, F6 forgets it with the archive.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive_helpers.h"
#include "dos/drives.h"

namespace {

TEST(DiscRecord, F8RemembersTheHostPathOfTheCdDrive) {
    rig::Rig r;
    rig::writeFile(r.drive('E') / "README.TXT", "Willkommen");
    r.type("pegasus");
    for (int i = 0; i < 3; ++i) r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    // The path, and what the disc there is: a directory.
    EXPECT_EQ(store::content(r, "PEGASUS.cd"), rig::crlf({r.drive('E').string(), "directory"}));
}

TEST(DiscRecord, AutoNamesNoDiscToRemember) {
    dos::DriveTable table;
    table.map('E', "auto");
    table.map('F', "/srv/cds/pegasus.iso");
    EXPECT_EQ(table.mappedPath('E'), std::nullopt);
    EXPECT_EQ(table.mappedPath('F'), std::filesystem::path("/srv/cds/pegasus.iso"));
    EXPECT_EQ(table.mappedPath('G'), std::nullopt);
}

}  // namespace
