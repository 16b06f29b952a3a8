// --archive: discs archived as F8 archives them, into one program directory or a shelf.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "cli/cli.h"
#include "cli_run.h"
#include "cli/disc_name.h"
#include "dos/directory_lock.h"
#include "support/archive_maker.h"
#include "support/old_zip_maker.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;
using clitest::cdarchiv;
using clitest::makeCd;
using clitest::Result;

TEST(ArchiveCommand, WritesWhatF8WritesAndTheCatalogueF4Builds) {
    rig::Rig r;
    makeCd(r.drive('E'));
    r.type("pegasus");
    for (int i = 0; i < 3; ++i) r.press(pc::key::Enter);
    r.runHandler(archive::BALKEN);
    const fs::path box = r.root() / "box";

    const Result result = cdarchiv({"--dir", box.string(), "--archive", r.drive('E').string(), "pegasus"});

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    EXPECT_EQ(result.out, "1\tPEGASUS\t" + r.drive('E').string() + "\n");
    for (const char* name : {"PEGASUS", "!1", "aktuell.cfg", "archiv.nr", "PEGASUS.cd"})
        EXPECT_EQ(rig::readFile(box / name), rig::readFile(r.file(name))) << name;
    // The join of F4: the one FILES.BBS as it is, and the end-of-text mark.
    EXPECT_EQ(rig::readFile(box / "PEGASUS.DAT"), rig::readFile(r.drive('E') / "GAMES" / "FILES.BBS") + "\x1A");

    // Without NAME the directory names the disc; --no-catalogue builds no catalogue.
    const fs::path other = r.root() / "other" / "e";
    makeCd(other);
    const Result again = cdarchiv({"--dir", box.string(), "--no-catalogue", "--archive", other.string()});
    EXPECT_EQ(again.out, "2\tE\t" + other.string() + "\n");
    EXPECT_FALSE(fs::exists(box / "E.DAT"));
}

TEST(ArchiveCommand, NamesDiscsByTheirLabelAndFillsAShelfBoxByBox) {
    rig::TempDir temp;
    std::vector<std::string> args = {"--shelf", (temp.path() / "shelf").string(), "--no-catalogue", "--archive"};
    for (int i = 0; i < 9; ++i) {
        // Discs in folders named pegasus0 five times, then pegasus1.
        const fs::path cd = temp.path() / "cds" / std::to_string(i) / ("pegasus" + std::to_string(i / 5));
        makeCd(cd);
        args.push_back(cd.string());
    }

    const Result result = cdarchiv(args);

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    std::string expected;
    const char* names[] = {"1\t01/PEGASUS0", "2\t01/PEGASUS1", "3\t01/PEGASUS2", "4\t01/PEGASUS3", "5\t01/PEGASUS4",
                           "6\t01/PEGASUS5", "7\t01/PEGASUS6", "8\t01/PEGASUS7", "1\t02/PEGASUS1"};
    for (int i = 0; i < 9; ++i) expected += std::string(names[i]) + "\t" + args[4 + i] + "\n";
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(rig::readFile(temp.path() / "shelf" / "02" / "!1"), "PEGASUS1\r\n");
}

TEST(ArchiveCommand, RefusalsNameTheDiscAndTheOthersAreStillArchived) {
    rig::TempDir temp;
    const fs::path box = temp.path() / "box", cd = temp.path() / "cd";
    makeCd(cd);
    rig::writeFile(temp.path() / "empty" / ".hidden", "");

    const Result result = cdarchiv({"--dir", box.string(), "--archive", (temp.path() / "missing.iso").string(), cd.string(),
                                    "cdrom", cd.string(), "toolongname", (temp.path() / "empty").string(), cd.string()});

    EXPECT_EQ(result.status, cli::kNothingFound);
    EXPECT_EQ(result.out, "1\tCD\t" + cd.string() + "\n");
    EXPECT_NE(result.err.find("missing.iso: nicht archiviert: die CD ist nicht lesbar: Datei oder Verzeichnis nicht gefunden."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(cd.string() + ": nicht archiviert: der Name CDROM ist schon vergeben."), std::string::npos);
    EXPECT_NE(result.err.find("„toolongname“ ist länger als 8 Zeichen"), std::string::npos);
    EXPECT_NE(result.err.find("empty: nicht archiviert: Auf der CD wurde kein Eintrag gefunden."), std::string::npos);
    EXPECT_FALSE(fs::exists(box / "!2"));
}

struct NoCatalogueCase {
    const char* what;
    void (*makeSource)(const fs::path& folder);
    std::string said;
};
void PrintTo(const NoCatalogueCase& c, std::ostream* os) { *os << c.what; }

class NoCatalogue : public ::testing::TestWithParam<NoCatalogueCase> {};

// As F4 tells them apart: a disc whose sources describe nothing, and one whose sources
// cannot be read.
TEST_P(NoCatalogue, SaysWhy) {
    rig::TempDir temp;
    const fs::path cd = temp.path() / "cd";
    fs::create_directories(cd / "GAMES");
    GetParam().makeSource(cd / "GAMES");

    const Result result = cdarchiv({"--dir", (temp.path() / "box").string(), "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    EXPECT_EQ(result.err, "cdarchiv: " + cd.string() + ": " + GetParam().said + ", kein Katalog erstellt.\n");
    EXPECT_FALSE(fs::exists(temp.path() / "box" / "CD.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, NoCatalogue,
    ::testing::Values(NoCatalogueCase{"no_descriptions",
                                      [](const fs::path& folder) {
                                          rig::writeFile(folder / "DOOM.ZIP", rig::makeArchive({{"DOOM.EXE", "MZ"}}));
                                      },
                                      "die CD enthält keine Datei-Beschreibungen"},
                      NoCatalogueCase{"unreadable_files_bbs",
                                      [](const fs::path& folder) { fs::create_symlink("/etc/passwd", folder / "FILES.BBS"); },
                                      "keine Beschreibungsdatei lesbar"}),
    [](const auto& info) { return std::string(info.param.what); });

// Each archive whose description cannot be read is named with the reason, and the closing
// line counts them beside the files joined.
TEST(ArchiveCommand, NamesEachArchiveWhoseDescriptionIsAGap) {
    rig::TempDir temp;
    const fs::path cd = temp.path() / "cd";
    rig::writeFile(cd / "OLD" / "GOOD.ZIP", rig::makeOldZip({{"FILE_ID.DIZ", "Imploded in 1992\r\n", 6, 4}}));
    rig::writeFile(cd / "OLD" / "CUT.ARJ", std::string("\x60\xEA\x29\x00", 4) + "and nothing after it");
    rig::writeFile(cd / "OLD" / "SECRET.ZIP", rig::makeOldZip({{"FILE_ID.DIZ", "hidden", 6, 1}}));

    const Result result = cdarchiv({"--dir", (temp.path() / "box").string(), "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    const std::string disc = "cdarchiv: " + cd.string() + ": ";
    EXPECT_NE(result.err.find(disc + "E:\\OLD\\CUT.ARJ: Beschreibung nicht lesbar, das Archiv ist beschädigt.\n"),
              std::string::npos) << result.err;
    EXPECT_NE(result.err.find(disc + "E:\\OLD\\SECRET.ZIP: Beschreibung nicht lesbar, das Archiv ist verschlüsselt.\n"),
              std::string::npos) << result.err;
    EXPECT_NE(result.err.find(disc + "Katalog erstellt, 3 Dateien zusammengefügt, davon 2 Archive nicht lesbar.\n"),
              std::string::npos) << result.err;
    EXPECT_EQ(rig::readFile(temp.path() / "box" / "CD.DAT"), "GOOD.ZIP     Imploded in 1992\r\n\x1A");
}

// A source of another kind than FILES.BBS that cannot be read is told in the words of its kind.
TEST(ArchiveCommand, AnUnreadableDescriptIonIsTold) {
    rig::TempDir temp;
    const fs::path cd = temp.path() / "cd";
    rig::writeFile(cd / "A" / "DESCRIPT.ION", "X.TXT the x\r\n");
    rig::writeFile(cd / "A" / "X.TXT", "x");
    fs::create_directories(cd / "B");
    fs::create_symlink("/etc/passwd", cd / "B" / "DESCRIPT.ION");

    const Result result = cdarchiv({"--dir", (temp.path() / "box").string(), "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    EXPECT_EQ(result.err, "cdarchiv: " + cd.string() + ": Katalog erstellt, aber 1 von 2 DESCRIPT.ION-Dateien waren nicht lesbar.\n");
}

// So many gaps that their lines fill the writes they are gathered into several times: every
// line comes once, whole and in the listing's order, before the closing line.
TEST(ArchiveCommand, TellsManyGapsEachOnceInOrder) {
    rig::TempDir temp;
    const fs::path cd = temp.path() / "cd";
    constexpr int kArchives = 2000;
    std::string expected;
    const std::string disc = "cdarchiv: " + cd.string() + ": ";
    for (int i = 0; i < kArchives; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "L%05d.ZIP", i);
        rig::writeFile(cd / "LEER" / name, "");
        expected += disc + "E:\\LEER\\" + name + ": Beschreibung nicht lesbar, das Archiv ist beschädigt.\n";
    }
    expected += disc + "keine Beschreibung lesbar (" + std::to_string(kArchives) + " Archive nicht lesbar), kein Katalog erstellt.\n";

    const Result result = cdarchiv({"--dir", (temp.path() / "box").string(), "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kFound);
    EXPECT_GT(expected.size(), std::size_t(3) << 16);
    EXPECT_EQ(result.err, expected);
}

TEST(ArchiveCommand, ARunningProgramOnTheBoxIsToldNotWaitedFor) {
    rig::TempDir temp;
    const fs::path box = temp.path() / "box", cd = temp.path() / "cd";
    makeCd(cd);
    fs::create_directories(box);
    const dos::DirectoryLock running(box);

    const Result result = cdarchiv({"--dir", box.string(), "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kNothingFound);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("läuft schon ein cdarchiv"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(box / "!1"));
}

TEST(ArchiveCommand, AllEightSlotsTakenIsARefusal) {
    rig::TempDir temp;
    const fs::path box = temp.path() / "box", cd = temp.path() / "cd";
    makeCd(cd);
    for (int slot = 1; slot <= 8; ++slot) rig::writeFile(box / ("!" + std::to_string(slot)), "X\r\n");

    const Result result = cdarchiv({"--dir", box.string(), "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kNothingFound);
    EXPECT_NE(result.err.find("alle 8 Archivplätze sind belegt"), std::string::npos) << result.err;
}

// A full box is passed by without its lock, even while a full-screen program runs on it;
// so is a box with a free slot that a full-screen program holds.
TEST(ArchiveCommand, BoxesInUseArePassedBy) {
    rig::TempDir temp;
    const fs::path shelf = temp.path() / "shelf", cd = temp.path() / "cd";
    makeCd(cd);
    for (int slot = 1; slot <= 8; ++slot) rig::writeFile(shelf / "01" / ("!" + std::to_string(slot)), "X\r\n");
    const dos::DirectoryLock fullBoxInUse(shelf / "01");

    const Result first = cdarchiv({"--shelf", shelf.string(), "--no-catalogue", "--archive", cd.string()});
    EXPECT_EQ(first.status, cli::kFound) << first.err;
    EXPECT_EQ(first.out, "1\t02/CD\t" + cd.string() + "\n");

    const dos::DirectoryLock boxWithRoomInUse(shelf / "02");
    const fs::path otherCd = temp.path() / "other";
    makeCd(otherCd);
    const Result second = cdarchiv({"--shelf", shelf.string(), "--no-catalogue", "--archive", otherCd.string()});
    EXPECT_EQ(second.status, cli::kFound) << second.err;
    EXPECT_EQ(second.out, "1\t03/OTHER\t" + otherCd.string() + "\n");
    EXPECT_FALSE(fs::exists(shelf / "02" / "!2"));
}

void fillBox(const fs::path& box) {
    for (int slot = 1; slot <= 8; ++slot) rig::writeFile(box / ("!" + std::to_string(slot)), "X" + std::to_string(slot) + "\r\n");
}

// A link where the next box would go is never written through: the box after it is made.
TEST(ArchiveCommand, ALinkInTheNextBoxsPlaceIsPassedBy) {
    rig::TempDir temp;
    const fs::path shelf = temp.path() / "shelf", cd = temp.path() / "cd", outside = temp.path() / "outside";
    makeCd(cd);
    fillBox(shelf / "01");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, shelf / "02");

    const Result result = cdarchiv({"--shelf", shelf.string(), "--no-catalogue", "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    EXPECT_EQ(result.out, "1\t03/CD\t" + cd.string() + "\n");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(cdarchiv({"--shelf", shelf.string(), "--locate", "README"}).out, "03/CD\tE:\\README.TXT\n");
}

// The last box the program can name is 999999: a full one ends the shelf, and no name is
// printed that --copy and --locate would not take.
TEST(ArchiveCommand, NoBoxIsMadePastTheLastName) {
    rig::TempDir temp;
    const fs::path shelf = temp.path() / "shelf", cd = temp.path() / "cd";
    makeCd(cd);
    fillBox(shelf / "999999");

    const Result result = cdarchiv({"--shelf", shelf.string(), "--no-catalogue", "--archive", cd.string()});

    EXPECT_EQ(result.status, cli::kNothingFound);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("das Regal ist voll"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(shelf / "1000000"));
}

struct NameCase {
    const char* what;
    std::string label;
    std::vector<std::string> taken;
    std::string name;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class LabelName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LabelName, IsMadeAdmissibleAndFree) {
    rig::TempDir temp;
    for (const std::string& name : GetParam().taken) rig::writeFile(temp.path() / name, "");
    EXPECT_EQ(cli::freeCdName(temp.path(), GetParam().label), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, LabelName,
    ::testing::Values(NameCase{"upper_cased", "pegasus", {}, "PEGASUS"},
                      NameCase{"cut_to_eight", "SHAREWARE_1995", {}, "SHAREWAR"},
                      NameCase{"refused_characters_become_underscores", "a b.c", {}, "A_B_C"},
                      NameCase{"trailing_underscores_dropped", "games  ", {}, "GAMES"},
                      NameCase{"nothing_left", "...", {}, "CD"},
                      NameCase{"taken_gets_a_number", "pegasus", {"PEGASUS", "PEGASUS1.DAT"}, "PEGASUS2"},
                      NameCase{"long_name_gives_way_to_the_number", "ABCDEFGH", {"abcdefgh"}, "ABCDEFG1"},
                      NameCase{"program_files_are_taken", "cdrom", {}, "CDROM1"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
