// Nothing reads or writes outside the mapped drives and the program directory, whatever a
// name file, aktuell.cfg, a listing line or a typed name holds.

#include <gtest/gtest.h>

#include <string>

#include "dos/errors.h"
#include "dos/find.h"
#include "pc/input.h"
#include "support/rig.h"

namespace {

const char* const kHostileNames[] = {"..", ".", "../outside", "..\\outside", "/etc/passwd", "sub/../../outside", ""};

TEST(Containment, ProgramDirectoryNamesNeverLeadOutOfIt) {
    rig::TempDir temp;
    rig::writeFile(temp.path() / "outside", "keep");
    rig::writeFile(temp.path() / "prog" / "inside", "x");
    for (const char* name : kHostileNames) {
        SCOPED_TRACE(name);
        EXPECT_THROW(dos::entryPath(temp.path() / "prog", name), dos::Error);
        dos::removeFile(temp.path() / "prog", name);
        EXPECT_FALSE(dos::existsInDirectory(temp.path() / "prog", name));
    }
    EXPECT_EQ(rig::readFile(temp.path() / "outside"), "keep");
}

// A hand-edited loaded-archive name or slot name that climbs out of the program directory
// finds nothing there to search: the secret catalogue beside it is never read.
struct HostileArchive {
    const char* file;  // the program directory's file that names the archive
    const char* content;
    std::uint16_t key;  // F4 searches the loaded archive, F5 all slots
};

class HostileArchiveNames : public ::testing::TestWithParam<HostileArchive> {};

TEST_P(HostileArchiveNames, NeverReachACatalogueOutsideTheProgramDirectory) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.root() / "outside.dat", rig::crlf({"SECRET line outside the program directory"}));
    rig::writeFile(r.root() / "outside", rig::crlf({"E:\\FILES.BBS"}));
    rig::writeFile(r.file(GetParam().file), rig::crlf({GetParam().content}));
    r.press(GetParam().key);
    r.type("secret");
    r.press(pc::key::Enter);
    r.run();
    for (const char* result : {"finde.dat", "finde.ein"}) {
        if (std::filesystem::exists(r.file(result))) {
            EXPECT_EQ(rig::readFile(r.file(result)).find("SECRET"), std::string::npos) << result;
        }
    }
    EXPECT_EQ(r.find("SECRET line"), std::nullopt);
    EXPECT_EQ(rig::readFile(r.root() / "outside.dat"), rig::crlf({"SECRET line outside the program directory"}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileArchiveNames,
    ::testing::Values(HostileArchive{"aktuell.cfg", "..\\outside", pc::key::F4},
                      HostileArchive{"aktuell.cfg", "../outside", pc::key::F4},
                      HostileArchive{"!1", "../outside", pc::key::F5},
                      HostileArchive{"!1", "..\\outside", pc::key::F5}));

}  // namespace
