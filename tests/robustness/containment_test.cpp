// Nothing reads or writes outside the mapped drives and the program directory, whatever a
// name file, aktuell.cfg, a listing line or a typed name holds.

#include <gtest/gtest.h>

#include <set>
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
// finds nothing there: the catalogue and the listing beside it are never read, and no
// filter file is written beside them.
struct HostileArchive {
    const char* file;  // the program directory's file that names the archive
    const char* content;
    std::uint16_t key;  // F4 and F5 search, F3 stores a filter, F2 copies by the listing
};

void PrintTo(const HostileArchive& c, std::ostream* os) {
    *os << c.file << " holding " << c.content << ", key F" << ((c.key >> 8) - 0x3A);
}

class HostileArchiveNames : public ::testing::TestWithParam<HostileArchive> {};

std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

TEST_P(HostileArchiveNames, NeverReachFilesOutsideTheProgramDirectory) {
    rig::Rig r;
    r.prepareSecondStart();
    const std::string catalogue = rig::crlf({"SECRET line outside the program directory"});
    const std::string listing = rig::crlf({"E:\\SECRET.ZIP"});
    rig::writeFile(r.root() / "outside.dat", catalogue);
    rig::writeFile(r.root() / "outside", listing);
    rig::writeFile(r.drive('E') / "SECRET.ZIP", "secret");
    rig::writeFile(r.file(GetParam().file), rig::crlf({GetParam().content}));
    const std::set<std::string> rootBefore = namesIn(r.root());
    r.press(GetParam().key);
    r.type("secret");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);
    r.run();

    for (const char* result : {"finde.dat", "finde.ein"}) {
        if (std::filesystem::exists(r.file(result))) {
            EXPECT_EQ(rig::readFile(r.file(result)).find("SECRET"), std::string::npos) << result;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(r.drive('C') / "CDARCHIV" / "SECRET.ZIP"));
    EXPECT_EQ(namesIn(r.root()), rootBefore);
    EXPECT_EQ(rig::readFile(r.root() / "outside.dat"), catalogue);
    EXPECT_EQ(rig::readFile(r.root() / "outside"), listing);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileArchiveNames,
    ::testing::Values(HostileArchive{"aktuell.cfg", "..\\outside", pc::key::F4},
                      HostileArchive{"aktuell.cfg", "../outside", pc::key::F4},
                      HostileArchive{"!1", "../outside", pc::key::F5},
                      HostileArchive{"!1", "..\\outside", pc::key::F5},
                      HostileArchive{"aktuell.cfg", "../outside", pc::key::F3},
                      HostileArchive{"aktuell.cfg", "../outside", pc::key::F2},
                      HostileArchive{"aktuell.cfg", "..\\outside", pc::key::F2}));

}  // namespace
