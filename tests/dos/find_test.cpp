/*
 * Checks DOS wildcard matching, first on bare names and then on the entries of a temporary
 * directory. The directory functions take names and patterns in code page 437 while the host
 * stores UTF-8, so umlauts pass through dos::cp437 on the way in and in the expected results.
 * Listing, finding one entry's path and removing are tested in turn, with the listing also used to
 * see what a removal left.
 */
#include "dos/find.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

TEST(Wildcards, DosPatterns) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // ".*" also matches a name without an extension, but a lone "*" matches no name that has one.
    // The extension starts at the last dot, so PEGASUS.DAT.BAK is no "*.dat". A '?' in the pattern
    // takes exactly one character; a '?' in the name is an ordinary character, so CAFE.TXT does
    // not match it.
    const Case cases[] = {
        {"PEGASUS", "*.*", true},        {"PEGASUS.DAT", "*.*", true},      {".hidden", "*.*", true},
        {"!1", "!1.*", true},            {"!1.BAK", "!1.*", true},          {"!12", "!1.*", false},
        {"!5.TXT", "!*.*", true},        {"X!1", "!*.*", false},            {"PEGASUS.DAT", "*.dat", true},
        {"pegasus.dat", "*.DAT", true},  {"PEGASUS.DAT.BAK", "*.dat", false}, {"PEGASUS", "*.dat", false},
        {"filli.1", "filli.*", true},    {"filli.100", "FILLI.*", true},    {"filli", "filli.*", true},
        {"A.TXT", "?.TXT", true},        {"AB.TXT", "?.TXT", false},        {".TXT", "?.TXT", false},
        {"cdrom.cfg", "CDROM.CFG", true}, {"cdrom.cfg", "cdrom.cf", false},   {"README", "*", true},
        {"README.TXT", "*", false},      {"PEGASUS.spe", "PEGASUS.spe", true}, {"Caf?.txt", "CAFE.TXT", false},
        {"Caf?.txt", "CAF?.TXT", true},  {"Caf?.txt", "CAF*.*", true},
        {"\x84rger.txt", "\x8ERGER.*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// Takes its argument by value, so temporaries and results can be sorted without touching the
// caller's list.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FindInDirectory, FilesDirectoriesAndHiddenNames) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "!1", "PEGASUS \r\n");
    rig::writeFile(dir.path() / "!3.bak", "");
    rig::writeFile(dir.path() / ".!4", "");
    rig::writeFile(dir.path() / "Pegasus.DAT", "");
    rig::writeFile(dir.path() / "Größe.txt", "");
    fs::create_directory(dir.path() / "!2");

    // The name ".!4" starts with a dot and not with "!", so it stays out; the directory "!2"
    // counts like a file.
    EXPECT_EQ(sorted(dos::findInDirectory(dir.path(), "!*.*")), (std::vector<std::string>{"!1", "!2", "!3.bak"}));
    EXPECT_EQ(dos::findInDirectory(dir.path(), "*.dat"), (std::vector<std::string>{"Pegasus.DAT"}));
    EXPECT_EQ(dos::findInDirectory(dir.path(), dos::cp437("GRÖßE.*")), (std::vector<std::string>{dos::cp437("Größe.txt")}));
    EXPECT_TRUE(dos::existsInDirectory(dir.path(), "!2.*"));
    EXPECT_FALSE(dos::existsInDirectory(dir.path(), "!5.*"));
    // A missing directory gives an empty result, not an error.
    EXPECT_TRUE(dos::findInDirectory(dir.path() / "fehlt", "*.*").empty());
}

TEST(FindInDirectory, EntryPathPrefersTheExactSpelling) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "Pegasus.spe", "");
    rig::writeFile(dir.path() / "PEGASUS.SPE", "");
    rig::writeFile(dir.path() / "Preis€.txt", "");
    EXPECT_EQ(dos::entryPath(dir.path(), "PEGASUS.SPE"), dir.path() / "PEGASUS.SPE");
    EXPECT_EQ(dos::entryPath(dir.path(), "Pegasus.spe"), dir.path() / "Pegasus.spe");
    // Capital E sorts before small e in byte order, so PEGASUS.SPE comes first.
    EXPECT_EQ(dos::entryPath(dir.path(), "pegasus.spe"), dir.path() / "PEGASUS.SPE");  // first host name of the equals
    // A name with a character DOS cannot show is never reached, so never written over.
    EXPECT_EQ(dos::entryPath(dir.path(), "PREIS?.TXT"), dir.path() / "PREIS?.TXT");
    EXPECT_EQ(dos::entryPath(dir.path(), "PREISX.TXT"), dir.path() / "PREISX.TXT");
    // With no match the path is still returned, in the spelling given and turned into UTF-8, so a
    // caller can create the file there.
    EXPECT_EQ(dos::entryPath(dir.path(), dos::cp437("NEU_ä.txt")), dir.path() / "NEU_ä.txt");
}

TEST(FindInDirectory, RemovingByPatternSparesDirectories) {
    rig::TempDir dir;
    for (const char* name : {"filli.1", "FILLI.2", "filli", "filler.1", "!1"}) rig::writeFile(dir.path() / name, "x");
    fs::create_directory(dir.path() / "filli.dir");
    // Takes filli.1, FILLI.2 and the bare filli. filler.1 has another base name, and filli.dir
    // matches but is a directory.
    dos::removeMatching(dir.path(), "filli.*");
    EXPECT_EQ(sorted(dos::findInDirectory(dir.path(), "*.*")), (std::vector<std::string>{"!1", "filler.1", "filli.dir"}));

    dos::removeFile(dir.path(), "!1");
    dos::removeFile(dir.path(), "!1");  // gone already: nothing to do
    EXPECT_FALSE(fs::exists(dir.path() / "!1"));
    // Only a missing file is passed over in silence; a directory found under the name is an error.
    EXPECT_THROW(dos::removeFile(dir.path(), "FILLI.DIR"), dos::Error);
}

}  // namespace
