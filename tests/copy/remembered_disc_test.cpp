// F2 reads the loaded archive's remembered disc when the CD drive has none, and the disc
// the user mapped otherwise.
#include <gtest/gtest.h>

#include "copy/copy.h"
#include "copy_rig.h"

namespace {

namespace fs = std::filesystem;

// PEGASUS remembers the dump in root()/dump; E: is mapped as each case says.
struct DriveCase {
    const char* what;
    bool autoDrive;        // E: auto with no disc, else E: a directory holding another DOOM.ZIP
    const char* copied;    // what arrives in the target
};
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.what; }

class RememberedDisc : public ::testing::TestWithParam<DriveCase> {};

TEST_P(RememberedDisc, F2CopiesFromTheDiscInTheDrive) {
    copytest::CopyRig r;
    const fs::path dump = r.root() / "dump";
    rig::writeFile(dump / "GAMES" / "DOOM.ZIP", "remembered");
    rig::writeFile(r.file("PEGASUS.cd"), rig::crlf({dump.string()}));
    r.listing({"E:\\GAMES", "E:\\GAMES\\DOOM.ZIP"});
    if (GetParam().autoDrive)
        r.mapDrive('E', "auto");
    else
        r.cdFile("GAMES\\DOOM.ZIP", "mapped");
    r.type("doom");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(rig::readFile(r.copied("DOOM.ZIP")), GetParam().copied);
    // The stand-in lasts as long as the copy run.
    EXPECT_EQ(r.dos().drives().drive('E') && r.dos().exists("E:\\GAMES\\DOOM.ZIP"), !GetParam().autoDrive);
}

INSTANTIATE_TEST_SUITE_P(Copy, RememberedDisc,
                         ::testing::Values(DriveCase{"auto_without_disc", true, "remembered"},
                                           DriveCase{"mapped_to_a_path", false, "mapped"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
