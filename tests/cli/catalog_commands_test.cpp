// What the command line tells of archived discs without the discs: --ls, the sizes and
// dates of --json --locate, --duplicates and --export csv, on archives made by --archive.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;
using clitest::cdarchiv;
using clitest::Result;

// 2001-02-03 04:05:06 UTC
constexpr std::time_t kFileTime = 981173106;

void writeDated(const fs::path& file, const std::string& content, std::time_t when = kFileTime) {
    rig::writeFile(file, content);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

class CatalogCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // Disc A: GAMES with DOOM.ZIP (5000 bytes, described) and a folder below; a file at
        // the root. Disc B holds doom.zip of the same size, disc C a DOOM.ZIP of another.
        const fs::path a = temp.path() / "a", b = temp.path() / "b", c = temp.path() / "c";
        writeDated(a / "GAMES" / "DOOM.ZIP", std::string(5000, 'x'));
        writeDated(a / "GAMES" / "FILES.BBS", rig::crlf({"DOOM.ZIP    Doom, das \"Spiel\"", "            Levels"}));
        writeDated(a / "GAMES" / "LEVELS" / "E1M1.WAD", std::string(700, 'w'));
        writeDated(a / "README.TXT", "hallo");
        writeDated(b / "TOOLS" / "doom.zip", std::string(5000, 'y'));
        writeDated(c / "DOOM.ZIP", std::string(4000, 'z'));
        const Result archived = cdarchiv({"--shelf", shelf().string(), "--archive", a.string(), b.string(), c.string()});
        ASSERT_EQ(archived.status, cli::kFound) << archived.err;
        fs::remove_all(a);
        fs::remove_all(b);
        fs::remove_all(c);
    }
    fs::path shelf() const { return temp.path() / "shelf"; }
    Result run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--shelf", shelf().string()});
        return cdarchiv(args);
    }

    rig::TempDir temp;
};

TEST_F(CatalogCommands, ArchivingKeepsEachEntrysSizeAndDateBesideTheUnchangedListing) {
    const fs::path box = shelf() / "01";
    EXPECT_EQ(rig::readFile(box / "A"), rig::crlf({"E:\\GAMES", "E:\\README.TXT", "E:\\GAMES\\DOOM.ZIP", "E:\\GAMES\\FILES.BBS",
                                                  "E:\\GAMES\\LEVELS", "E:\\GAMES\\LEVELS\\E1M1.WAD"}));
    const std::string record = rig::readFile(box / "A.ent");
    const std::string dated = " 2001-02-03T04:05:06+00:00";
    EXPECT_EQ(record.substr(record.find("\r\n") + 2),  // the folder's own date is the time of the test
              rig::crlf({"5" + dated, "5000 =", "51 ="}) + record.substr(record.find("<DIR>", 5)));
}

TEST_F(CatalogCommands, LsListsFoldersFirstWithWhatTheyHoldAndRecursesWithR) {
    const Result root = run({"--ls", "01/A"});
    EXPECT_EQ(root.status, cli::kFound) << root.err;
    ASSERT_NE(root.out.find('\n'), std::string::npos);
    EXPECT_EQ(root.out.substr(0, root.out.find('\t', 7) + 1), "GAMES\\\t5751\t");
    EXPECT_EQ(root.out.substr(root.out.find('\n') + 1), "README.TXT\t5\t2001-02-03T04:05:06+00:00\n");

    const Result games = run({"--ls", "A", "e:/games/"});
    EXPECT_EQ(games.out.substr(0, games.out.find('\t', 8) + 1), "LEVELS\\\t700\t");
    EXPECT_NE(games.out.find("\nDOOM.ZIP\t5000\t2001-02-03T04:05:06+00:00\nFILES.BBS\t51\t"), std::string::npos) << games.out;

    const Result tree = run({"--ls", "-R", "01/A", "GAMES"});
    EXPECT_NE(tree.out.find("\nLEVELS\\E1M1.WAD\t700\t2001-02-03T04:05:06+00:00\n"), std::string::npos) << tree.out;

    const Result json = run({"--json", "--ls", "01/A", "\\GAMES\\LEVELS"});
    EXPECT_EQ(json.out, "{\"archive\":\"01/A\",\"box\":\"01\",\"path\":\"E:\\\\GAMES\\\\LEVELS\\\\E1M1.WAD\",\"name\":\"E1M1.WAD\","
                        "\"type\":\"file\",\"size\":700,\"date\":\"2001-02-03T04:05:06+00:00\"}\n");

    const Result missing = run({"--ls", "01/A", "NOWHERE"});
    EXPECT_EQ(missing.status, cli::kNothingFound);
    EXPECT_EQ(missing.out, "");
}

TEST_F(CatalogCommands, AnArchiveWithoutRecordListsItsEntriesWithoutSizes) {
    fs::remove(shelf() / "01" / "A.ent");
    const Result root = run({"--ls", "01/A"});
    EXPECT_EQ(root.out, "GAMES\\\t\t\nREADME.TXT\t\t\n");
    const Result located = run({"--json", "--locate", "README"});
    EXPECT_EQ(located.out, "{\"archive\":\"01/A\",\"box\":\"01\",\"line\":\"E:\\\\README.TXT\"}\n");
}

TEST_F(CatalogCommands, LocateInJsonCarriesSizeAndDate) {
    const Result located = run({"--json", "--locate", "E1M1"});
    EXPECT_EQ(located.out, "{\"archive\":\"01/A\",\"box\":\"01\",\"line\":\"E:\\\\GAMES\\\\LEVELS\\\\E1M1.WAD\","
                           "\"size\":700,\"date\":\"2001-02-03T04:05:06+00:00\"}\n");
}

TEST_F(CatalogCommands, DuplicatesAreOneNameOfOneSizeOnSeveralDiscs) {
    const Result found = run({"--duplicates"});
    EXPECT_EQ(found.status, cli::kFound) << found.err;
    EXPECT_EQ(found.out, "5000\tDOOM.ZIP\t01/A\tE:\\GAMES\\DOOM.ZIP\n5000\tdoom.zip\t01/B\tE:\\TOOLS\\doom.zip\n\n");

    const Result json = run({"--json", "--duplicates"});
    EXPECT_EQ(json.out, "{\"name\":\"DOOM.ZIP\",\"size\":5000,\"files\":["
                        "{\"archive\":\"01/A\",\"box\":\"01\",\"path\":\"E:\\\\GAMES\\\\DOOM.ZIP\",\"date\":\"2001-02-03T04:05:06+00:00\"},"
                        "{\"archive\":\"01/B\",\"box\":\"01\",\"path\":\"E:\\\\TOOLS\\\\doom.zip\",\"date\":\"2001-02-03T04:05:06+00:00\"}]}\n");

    const Result none = run({"--duplicates", "--dir", (shelf() / "01").string()});
    EXPECT_EQ(none.status, cli::kFailed);  // --dir and --shelf together
}

TEST_F(CatalogCommands, CsvHasAHeaderAndARowPerEntryWithItsDescription) {
    const Result csv = run({"--export", "csv", "01/A"});
    EXPECT_EQ(csv.status, cli::kFound) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n") + 2), "box,archive,path,size,date,description\r\n");
    EXPECT_NE(csv.out.find("\r\n01,A,E:\\GAMES\\DOOM.ZIP,5000,2001-02-03T04:05:06+00:00,\"Doom, das \"\"Spiel\"\"\"\r\n"),
              std::string::npos)
        << csv.out;
    EXPECT_NE(csv.out.find("\r\n01,A,E:\\README.TXT,5,2001-02-03T04:05:06+00:00,\r\n"), std::string::npos);
    EXPECT_EQ(csv.out.find("01,B,"), std::string::npos);
}

// A site exported again into its folder with fewer discs keeps no page of a disc that is
// no longer in it (its links would lead to another disc's data), and nothing of the user's.
TEST_F(CatalogCommands, AnHtmlSiteExportedAgainWithFewerDiscsKeepsNoPageOfTheOthers) {
    const fs::path site = temp.path() / "site";
    ASSERT_EQ(run({"--export", "html", site.string()}).status, cli::kFound);
    rig::writeFile(site / "d9.htm", "mine");
    rig::writeFile(site / "dokumente.html", "mine");
    const Result again = run({"--export", "html", site.string(), "01/B"});
    ASSERT_EQ(again.status, cli::kFound) << again.err;
    EXPECT_TRUE(fs::exists(site / "d0.html"));
    EXPECT_FALSE(fs::exists(site / "d1.html"));
    EXPECT_FALSE(fs::exists(site / "d2.html"));
    EXPECT_EQ(rig::readFile(site / "d9.htm"), "mine");
    EXPECT_EQ(rig::readFile(site / "dokumente.html"), "mine");
}

TEST(CatalogDumps, ADumpGivesTheTimesItsRecordsHoldWithTheirOffset) {
    if (std::system("command -v genisoimage >/dev/null 2>&1") != 0) GTEST_SKIP() << "genisoimage is not installed";
    rig::TempDir temp;
    ::setenv("TZ", "XST-2", 1);  // two hours east of UTC, as the dump's writer stood
    ::tzset();
    writeDated(temp.path() / "cd" / "GAMES" / "DOOM.ZIP", std::string(3000, 'x'));
    const std::string image = (temp.path() / "games.iso").string();
    const std::string make = "genisoimage -quiet -R -o '" + image + "' '" + (temp.path() / "cd").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const fs::path box = temp.path() / "box";

    const Result archived = cdarchiv({"--dir", box.string(), "--archive", image, "games"});

    ASSERT_EQ(archived.status, cli::kFound) << archived.err;
    const std::string record = rig::readFile(box / "GAMES.ent");
    EXPECT_EQ(record.substr(record.find("\r\n") + 2), "3000 2001-02-03T06:05:06+02:00\r\n");
    EXPECT_EQ(record.substr(0, 6), "<DIR> ");
}

}  // namespace
