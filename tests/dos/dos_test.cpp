/*
 * Checks DOS paths twice, first as pure text through the parsing helpers, then against a real
 * directory tree through dos::Dos. The fixture writes that tree into a temporary directory and
 * maps C: and E: to two folders in it, and dos() builds the service from the table on its first
 * call. Tests therefore add host files directly, act on them through DOS paths, and compare the
 * outcome with the host's own view of the files. One file lies beside the drive folders, out of
 * reach of both letters, so that a path escaping its drive would show.
 */
#include "dos/dos.h"

#include <gtest/gtest.h>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/name_chars.h"
#include "dos/path.h"
#include "support/heap_peak.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;
using Components = std::vector<std::string>;

// The second argument of parseDosPath is the drive for texts that name none, so "X" lands on C:. A
// ".." removes the component before it and is dropped when none is left: "E:\\..\\..\\etc\\passwd"
// keeps just etc and passwd.
TEST(DosPath, Parsing) {
    struct Case {
        std::string text;
        char letter;
        Components components;
    };
    const Case cases[] = {
        {"E:\\GAMES\\DOOM.ZIP", 'E', {"GAMES", "DOOM.ZIP"}},
        {"e:/games//doom/./x", 'E', {"games", "doom", "x"}},
        {"\\X", 'C', {"X"}},
        {"X", 'C', {"X"}},
        {"E:X", 'E', {"X"}},
        {"C:", 'C', {}},
        {"E:\\GAMES\\..\\DOOM.ZIP", 'E', {"DOOM.ZIP"}},
        {"E:\\..\\..\\etc\\passwd", 'E', {"etc", "passwd"}},
        {"E:\\/etc/passwd", 'E', {"etc", "passwd"}},
        {"C:\\CDARCHIV\\", 'C', {"CDARCHIV"}},
    };
    for (const auto& c : cases) {
        const auto parsed = dos::parseDosPath(c.text, 'C');
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->letter, c.letter) << c.text;
        EXPECT_EQ(parsed->components, c.components) << c.text;
    }
    // The explicit length of 6 takes in the NUL and the B after it. Without it the string would
    // end at the NUL and parse as the valid path E:\A.
    EXPECT_FALSE(dos::parseDosPath(std::string("E:\\A\0B", 6), 'C'));
    EXPECT_FALSE(dos::parseDosPath("", 'C'));
    EXPECT_EQ(dos::dosPathText('E', {"GAMES", "DOOM.ZIP"}), "E:\\GAMES\\DOOM.ZIP");
    // With no components the backslash stays, giving the root "E:\" and not the bare designation
    // "E:".
    EXPECT_EQ(dos::dosPathText('E', {}), "E:\\");
}

// leadingDrive looks at the first two characters and ignores what follows, while
// isDriveDesignation wants the text to be those two characters and nothing else. Thus "E:\\" has a
// leading drive but is no designation.
TEST(DosPath, TheDriveATextBeginsWith) {
    const std::pair<const char*, char> drives[] = {
        {"E:", 'E'}, {"e:", 'E'}, {"e:\\GAMES", 'E'}, {"C:X", 'C'}, {"z:/", 'Z'},
    };
    for (const auto& [text, letter] : drives) EXPECT_EQ(dos::leadingDrive(text), letter) << text;
    for (const char* text : {"", "E", "E ", "1:", ":E", "\\E:", "EE:"}) EXPECT_FALSE(dos::leadingDrive(text)) << text;

    for (const char* text : {"E:", "e:", "A:"}) EXPECT_TRUE(dos::isDriveDesignation(text)) << text;
    for (const char* text : {"E", "E:\\", "E: ", "1:", ""}) EXPECT_FALSE(dos::isDriveDesignation(text)) << text;
}

// Googletest builds a new fixture for each test, so files written or removed by one test are not
// seen by the next.
class DosOnDrives : public ::testing::Test {
protected:
    DosOnDrives() {
        rig::writeFile(e() / "Games" / "Doom" / "Doom.zip", "doom");
        rig::writeFile(e() / "dsinfo" / "DSKAT.TXT", "kat");
        rig::writeFile(e() / "README", "r");
        rig::writeFile(dir.path() / "geheim.txt", "secret");
        // C: starts out empty, so its folder has to be made by hand; E: comes into being with the
        // files written below it.
        fs::create_directories(c());
        table.map('C', c().string());
        table.map('E', e().string());
    }
    fs::path c() const { return dir.path() / "c"; }
    fs::path e() const { return dir.path() / "e"; }
    // Later calls return the same object, which lets a drive chosen with setCurrentDrive last for
    // the rest of the test. The table has to be complete before the first call.
    dos::Dos& dos() {
        if (!dos_) dos_ = std::make_unique<dos::Dos>(dos::Drives(table, dir.path() / "mounts"));
        return *dos_;
    }

    // Declared first and so destroyed last: the service and the table go before the directory they
    // refer to.
    rig::TempDir dir;
    dos::DriveTable table;
    std::unique_ptr<dos::Dos> dos_;
};

// Components found on the host come back in the host's spelling, and a missing last one keeps the
// caller's. "E:\\games\\NEU.Txt" therefore gives Games from the disk and NEU.Txt as typed, ready
// for creating the file.
TEST_F(DosOnDrives, ResolvesCaseBlindInTheDriveSpelling) {
    auto where = dos().resolve("e:\\GAMES\\doom\\DOOM.ZIP");
    ASSERT_TRUE(where);
    EXPECT_EQ(where->letter, 'E');
    EXPECT_TRUE(where->exists);
    EXPECT_EQ(where->path, (Components{"Games", "Doom", "Doom.zip"}));

    where = dos().resolve("E:\\games\\NEU.Txt");
    ASSERT_TRUE(where);
    EXPECT_FALSE(where->exists);
    EXPECT_EQ(where->path, (Components{"Games", "NEU.Txt"}));

    EXPECT_FALSE(dos().resolve("F:\\X"));  // unmapped
    // The ten bytes are the path of the existing README plus a NUL, so the NUL alone is what makes
    // resolve refuse.
    EXPECT_FALSE(dos().resolve(std::string("E:\\README\0x", 10)));
}

// Needs a host file system that tells "games" from "Games". The exact match is sought per
// component: the first path enters "games" and only then finds x.txt case-blind.
TEST_F(DosOnDrives, ExactSpellingWinsOverOtherCases) {
    rig::writeFile(e() / "games" / "x.txt", "lower");
    EXPECT_EQ(dos().resolve("E:\\games\\X.TXT")->path, (Components{"games", "x.txt"}));
    EXPECT_EQ(dos().resolve("E:\\Games\\doom")->path, (Components{"Games", "Doom"}));
    EXPECT_EQ(dos().resolve("E:\\GAMES")->path, (Components{"Games"}));  // first of the equals by name
}

TEST_F(DosOnDrives, CreatesAndReplacesWithMixedCaseNames) {
    auto writer = dos().create("E:\\GAMES\\DOOM\\DOOM.ZIP");
    writer->write("new", 3);
    writer->commit();
    EXPECT_EQ(rig::readFile(e() / "Games" / "Doom" / "Doom.zip"), "new");
    // A single entry means the write replaced Doom.zip itself; a DOOM.ZIP beside it, or a leftover
    // working file, would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(e() / "Games" / "Doom"), fs::directory_iterator()), 1);

    // Committing without a write still creates the file, empty.
    dos().create("e:\\games\\Neu.Txt")->commit();
    EXPECT_TRUE(fs::exists(e() / "Games" / "Neu.Txt"));
    dos().makeDirectory("E:\\GAMES\\Sub");
    EXPECT_TRUE(fs::is_directory(e() / "Games" / "Sub"));
    EXPECT_THROW(dos().makeDirectory("E:\\games\\SUB"), dos::Error);

    dos().remove("E:\\GAMES\\NEU.TXT");
    EXPECT_FALSE(fs::exists(e() / "Games" / "Neu.Txt"));
    // Removing a missing file is an error here, unlike with dos::removeFile, which accepts it.
    EXPECT_THROW(dos().remove("E:\\GAMES\\NEU.TXT"), dos::Error);
}

TEST_F(DosOnDrives, DotDotNeverLeavesTheDrive) {
    for (const char* text : {"E:\\..\\geheim.txt", "E:\\GAMES\\..\\..\\geheim.txt", "E:/../../../geheim.txt"}) {
        const auto where = dos().resolve(text);
        ASSERT_TRUE(where) << text;
        EXPECT_FALSE(where->exists) << text;
        EXPECT_EQ(where->path, Components{"geheim.txt"}) << text;
        EXPECT_THROW(dos().openRead(text), dos::Error) << text;
    }
    // The write follows the same clamping as resolve: it makes a new geheim.txt in the root of E:
    // and leaves the outer one with its text.
    dos().create("E:\\..\\geheim.txt")->commit();
    EXPECT_EQ(rig::readFile(dir.path() / "geheim.txt"), "secret");
    EXPECT_TRUE(fs::exists(e() / "geheim.txt"));
}

TEST_F(DosOnDrives, FindFirstOnDosPatterns) {
    std::vector<std::string> names;
    for (const auto& entry : dos().findFirst("E:\\*.*")) names.push_back(entry.name);
    // The order of the matches is not part of the check. Byte order puts capitals first, hence
    // dsinfo at the end.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Components{"Games", "README", "dsinfo"}));

    const auto kat = dos().findFirst("E:\\dsinfo\\dskat.txt");
    ASSERT_EQ(kat.size(), 1u);
    EXPECT_EQ(kat[0].name, "DSKAT.TXT");
    EXPECT_EQ(kat[0].size, 3u);
    EXPECT_FALSE(kat[0].directory);
    EXPECT_TRUE(dos().findFirst("E:\\GAMES\\D*.*")[0].directory);
    EXPECT_TRUE(dos().exists("E:\\games\\doom\\*.zip"));
    EXPECT_TRUE(dos().exists("e:\\GAMES"));  // a directory too
    EXPECT_FALSE(dos().exists("E:\\fehlt\\*.*"));
    EXPECT_FALSE(dos().exists("F:\\*.*"));
}

// Asking about a folder of 20,000 entries, where the asked-for name is missing (so every
// entry is looked at), holds none of its entries: F8's drive test on a wide CD.
TEST_F(DosOnDrives, AskingAboutAWideFolderHoldsNoCopyOfIt) {
    for (int i = 0; i < 20'000; ++i) rig::writeFile(e() / "viele" / ("eintrag-" + std::to_string(i)), "");
    // Starts as true so that a call that never assigns it fails the check below.
    bool found = true;
    for (const char* pattern : {"E:\\viele\\dskat.txt", "E:\\viele\\dsinfo\\dskat.txt", "E:\\viele\\*.zip"}) {
        const auto peak = rig::peakHeapGrowth([&] { found = dos().exists(pattern); });
        if (!peak) GTEST_SKIP() << "the heap is counted only in builds with the address sanitizer";
        EXPECT_FALSE(found) << pattern;
        // The limit is 65,536 bytes. The 20,000 names have at least 9 characters each, so a copy
        // of them would need 180,000 bytes for the text alone.
        EXPECT_LT(*peak, 64u << 10) << pattern;
    }
    // Shows that the search does reach the entries, so the false answers above are not due to a
    // folder that cannot be read.
    EXPECT_TRUE(dos().exists("E:\\VIELE\\EINTRAG-19999"));
}

TEST_F(DosOnDrives, RelativePathsUseTheCurrentDrivesRoot) {
    rig::writeFile(c() / "Config.sys", "c");
    EXPECT_EQ(dos().currentDrive(), 'C');
    EXPECT_TRUE(dos().exists("CONFIG.SYS"));
    // A leading backslash names the root but no drive, so the current drive is used for it too.
    EXPECT_TRUE(dos().exists("\\config.sys"));
    dos().setCurrentDrive('e');
    EXPECT_EQ(dos().currentDrive(), 'E');
    EXPECT_TRUE(dos().exists("readme"));
    EXPECT_FALSE(dos().exists("CONFIG.SYS"));
}

TEST_F(DosOnDrives, HostNamesWithoutCodePage437Form) {
    rig::writeFile(e() / "Preis€.txt", "euro");
    const auto found = dos().findFirst("E:\\PREIS*.*");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Preis?.txt");
    auto reader = dos().openRead("E:\\" + found[0].name);
    char buffer[8];
    // The buffer has no terminating NUL; the count returned by read sets the string's length.
    EXPECT_EQ(std::string(buffer, reader->read(buffer, sizeof buffer)), "euro");
    // Its '?' stands for the euro sign alone: no other name reaches the file, and a write
    // under the shown name makes a file of its own.
    EXPECT_TRUE(dos().exists("E:\\preis?.txt"));
    EXPECT_FALSE(dos().exists("E:\\preisx.txt"));
    // The new file takes the spelling under which the euro file is shown, "Preis?.txt", and not
    // the capitals given here. From then on two host files share one DOS name, and remove takes
    // the one really called that.
    auto writer = dos().create("E:\\PREIS?.TXT");
    writer->write("neu", 3);
    writer->commit();
    EXPECT_EQ(rig::readFile(e() / "Preis€.txt"), "euro");
    EXPECT_EQ(rig::readFile(e() / "Preis?.txt"), "neu");
    dos().remove("E:\\preis?.txt");
    EXPECT_EQ(rig::readFile(e() / "Preis€.txt"), "euro");
    EXPECT_FALSE(fs::exists(e() / "Preis?.txt"));
}

TEST_F(DosOnDrives, FailuresNameTheDosPath) {
    try {
        dos().openRead("e:\\games\\FEHLT.ZIP");
        // FAIL returns from the test without throwing, so the catch below cannot hide a missing
        // error.
        FAIL() << "no error";
    } catch (const dos::Error& error) {
        EXPECT_EQ(error.operation(), "Lesen");
        // The reported name has the letter in upper case and the host's "Games", with the missing
        // part as typed.
        EXPECT_EQ(error.name(), "E:\\Games\\FEHLT.ZIP");
        EXPECT_EQ(error.reason(), "Datei oder Verzeichnis nicht gefunden");
    }
    try {
        dos().create("E:\\FEHLT\\NEU.TXT");
        FAIL() << "no error";
    } catch (const dos::Error& error) {
        // The missing folder is reported by create itself, before anything is written or
        // committed.
        EXPECT_EQ(error.name(), "E:\\FEHLT\\NEU.TXT");
    }
    try {
        dos().openRead("F:\\X");
        FAIL() << "no error";
    } catch (const dos::Error& error) {
        EXPECT_EQ(error.reason(), "Laufwerk nicht bereit");
    }
}

}  // namespace
