// The drive table follows laufwerke.cfg, and a remembered disc stands in for a drive that
// has none.
#include <gtest/gtest.h>

#include "dos/drives.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

// One const Drives object serves the whole test, so the new mapping of F: can only come from the
// file being looked at again, not from building the drives anew.
TEST(DriveTableFile, AnEditedTableTakesEffectAtTheNextAccess) {
    rig::TempDir temp;
    const fs::path table = temp.path() / "laufwerke.cfg";
    const fs::path cd = temp.path() / "cd";
    fs::create_directories(cd);
    rig::writeFile(table, "C: /\n");
    const dos::Drives drives = dos::Drives::fromFile(table, temp.path(), temp.path() / "mounts");
    EXPECT_EQ(drives.drive('F'), nullptr);

    rig::writeFile(table, "C: /\nF: " + cd.string() + "\n");
    ASSERT_NE(drives.drive('F'), nullptr);
    EXPECT_TRUE(drives.drive('F')->ready());
    EXPECT_EQ(drives.table().mappedPath('F'), cd);

    // A table that is gone leaves the drives as they were.
    fs::remove(table);
    EXPECT_NE(drives.drive('F'), nullptr);
}

// E: is "auto" with no optical disc (an empty mounts table), F: unmapped, G: a directory.
struct StandInCase {
    // Doubles as the test's name suffix, so it has to keep to letters, digits and underscores.
    const char* what;
    char letter;
    bool standsIn;
};
// Googletest finds this by its name and prints the case through it in place of raw bytes.
void PrintTo(const StandInCase& c, std::ostream* os) { *os << c.what; }

class StandIn : public ::testing::TestWithParam<StandInCase> {};

TEST_P(StandIn, TheRememberedDiscIsTheDiscInADriveWithoutOne) {
    rig::TempDir temp;
    const fs::path remembered = temp.path() / "remembered", mapped = temp.path() / "mapped";
    rig::writeFile(remembered / "REMEMBERED.TXT", "r");
    rig::writeFile(mapped / "MAPPED.TXT", "m");
    // A mounts table with no optical file system in it, so "auto" finds no disc whatever the
    // machine running the test has mounted.
    rig::writeFile(temp.path() / "mounts", "proc /proc proc rw 0 0\n");
    dos::DriveTable table;
    table.map('E', "auto");
    table.map('G', mapped.string());
    dos::Drives drives(table, temp.path() / "mounts");
    const char letter = GetParam().letter;

    drives.setStandIn(letter, remembered);
    const auto drive = drives.drive(letter);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->stat({"REMEMBERED.TXT"}).has_value(), GetParam().standsIn);
    EXPECT_EQ(drive->stat({"MAPPED.TXT"}).has_value(), !GetParam().standsIn);

    drives.setStandIn(letter, std::nullopt);
    const auto after = drives.drive(letter);
    EXPECT_FALSE(after && after->ready() && after->stat({"REMEMBERED.TXT"}));
}

INSTANTIATE_TEST_SUITE_P(Drives, StandIn,
                         ::testing::Values(StandInCase{"auto_without_disc", 'E', true}, StandInCase{"unmapped", 'F', true},
                                           StandInCase{"mapped_to_a_path", 'G', false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
