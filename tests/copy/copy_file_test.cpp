// COPYFILE: the texts it shows, and what a failed copy leaves behind (nothing new, and an
// existing file of the target's name untouched).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>

#include "copy/copy.h"
#include "copy_rig.h"
#include "pc/input.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;
using copytest::CopyRig;
using copytest::onScreen;
using copytest::ticks;

namespace {

using Files = std::map<std::string, std::string>;

Files filesIn(const fs::path& dir) {
    Files files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = rig::readFile(entry.path());
    return files;
}

// Runs COPYFILE; a notice it shows is read and confirmed.
struct CopyRun {
    bool copied = false;
    bool message1 = false;
    bool message2 = false;
    std::string progressLine;  // row 22 from column 8 when the notice showed, or at the end
};

CopyRun copyFile(CopyRig& r, const std::string& source, const std::string& target) {
    CopyRun run;
    r.at([&run](const pc::TextScreen& s) {
        run.message1 = onScreen(s, "Liegt die richtige CD im Laufwerk?") && onScreen(s, "Kopierpfad stimmt nämlich nicht!");
        run.message2 = onScreen(s, "Hoppla, was ist denn da passiert?") && onScreen(s, "Disk voll? Schreibfehler? ETC.?");
        run.progressLine = s.text(22, 8, 64);
    });
    r.press(pc::key::Enter);
    r.runUntilScriptEnds([&] { run.copied = copy::COPYFILE(r.programm(), source, target); });
    if (run.copied) run.progressLine = r.rawText(22, 8, 64);
    return run;
}

std::string padded(std::string text) {
    text.resize(64, ' ');
    return text;
}

TEST(CopyFile, ShowsTheFinalCountAndReplacesAnExistingFile) {
    CopyRig r;
    r.cdFile("GAMES\\DOOM.ZIP", std::string(10000, 'x'));
    rig::writeFile(r.copied("DOOM.ZIP"), std::string(20000, 'o'));

    CopyRun run = copyFile(r, "E:\\GAMES\\DOOM.ZIP", "C:\\CDARCHIV\\DOOM.ZIP");

    EXPECT_TRUE(run.copied);
    EXPECT_EQ(run.progressLine, padded("E:\\GAMES\\DOOM.ZIP 10000 Bytes"));
    EXPECT_EQ(r.attr(22, 8), 0x5E);
    EXPECT_EQ(filesIn(r.drive('C') / "CDARCHIV"), (Files{{"DOOM.ZIP", std::string(10000, 'x')}}));
    EXPECT_TRUE(r.tones().empty());
}

TEST(CopyFile, AProgressTextTooWideForTheLineKeepsItsCount) {
    CopyRig r;
    const std::string dir = "VERZEICHNIS\\MIT\\EINEM\\SEHR\\LANGEN\\NAMEN\\DARIN";
    r.cdFile(dir + "\\DOOM.ZIP", "12345");

    CopyRun run = copyFile(r, "E:\\" + dir + "\\DOOM.ZIP", "C:\\CDARCHIV\\DOOM.ZIP");

    const std::string full = "E:\\" + dir + "\\DOOM.ZIP 5 Bytes   ";
    ASSERT_GT(full.size(), 64u);
    EXPECT_TRUE(run.copied);
    EXPECT_EQ(run.progressLine, "..." + full.substr(full.size() - 61));
}

struct FailureCase {
    const char* what;
    std::string source;
    std::string target;
    Files targetDirAfter;  // C:\CDARCHIV
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class CopyFileSourceSide : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CopyFileSourceSide, ShowsMessage1AndLeavesTheTargetAlone) {
    CopyRig r;
    r.cdFile("DOOM.ZIP", "neu");
    r.cdFile("SPIELE\\README.TXT", "text");
    rig::writeFile(r.copied("ALT.ZIP"), "alt");
    fs::permissions(r.copied("ALT.ZIP"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    CopyRun run = copyFile(r, GetParam().source, GetParam().target);

    EXPECT_FALSE(run.copied);
    EXPECT_TRUE(run.message1);
    EXPECT_EQ(r.tones(), (std::vector<pc::Tone>{ticks(3000, 7)}));
    EXPECT_EQ(filesIn(r.drive('C') / "CDARCHIV"), GetParam().targetDirAfter);
    EXPECT_EQ(filesIn(r.drive('C')).size(), 1u);  // only CDARCHIV
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyFileSourceSide,
    ::testing::Values(FailureCase{"MissingSource", "E:\\FEHLT.ZIP", "C:\\CDARCHIV\\FEHLT.ZIP", {{"ALT.ZIP", "alt"}}},
                      FailureCase{"DirectoryAsSource", "E:\\SPIELE", "C:\\CDARCHIV\\SPIELE.ZIP", {{"ALT.ZIP", "alt"}}},
                      FailureCase{"DriveNotMapped", "F:\\DOOM.ZIP", "C:\\CDARCHIV\\DOOM.ZIP", {{"ALT.ZIP", "alt"}}},
                      FailureCase{"ReadOnlyTarget", "E:\\DOOM.ZIP", "C:\\CDARCHIV\\ALT.ZIP", {{"ALT.ZIP", "alt"}}},
                      FailureCase{"TargetNamesNoFile", "E:\\DOOM.ZIP", "C:\\CDARCHIV\\..", {{"ALT.ZIP", "alt"}}}),
    [](const auto& info) { return std::string(info.param.what); });

// A disk that fills up part way: file writes of the copying child are limited.
TEST(CopyFile, AWriteThatFailsPartWayShowsMessage2AndKeepsTheOldFile) {
    CopyRig r;
    r.cdFile("BIG.ZIP", std::string(100000, 'b'));
    rig::writeFile(r.copied("BIG.ZIP"), "alt");

    EXPECT_TRUE(rig::trueWithFileSizeLimit(20000, [&] {
        CopyRun run = copyFile(r, "E:\\BIG.ZIP", "C:\\CDARCHIV\\BIG.ZIP");
        // The count of the one block on file when the second chunk failed.
        return !run.copied && run.message2 && run.progressLine == padded("E:\\BIG.ZIP 4096 Bytes...") &&
               r.tones() == std::vector<pc::Tone>{ticks(3000, 7)};
    }));
    EXPECT_EQ(filesIn(r.drive('C') / "CDARCHIV"), (Files{{"BIG.ZIP", "alt"}}));
}

}  // namespace
