// Discs written under another DOS code page: --archive --codepage records it, and the
// searches print that archive's catalogue lines from it and fold its letters.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli.h"
#include "cli_run.h"
#include "pc/code_page.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;
using clitest::cdarchiv;
using clitest::Result;

// A Russian CD and a German one, archived side by side into one box.
struct TwoDiscs {
    rig::TempDir temp;
    fs::path box = temp.path() / "box";

    TwoDiscs() {
        const fs::path ru = temp.path() / "ru", de = temp.path() / "de";
        rig::writeFile(ru / "GAMES" / "FILES.BBS",
                       pc::fromUtf8("TETRIS.ZIP   Игра ТЕТРИС, привет из Москвы\r\nDOOM.ZIP     Doom по-русски\r\n", pc::CodePage::Cp866));
        rig::writeFile(de / "GAMES" / "FILES.BBS", pc::fromUtf8("KEEN.ZIP     Spiel für Kinder, ПРИВЕТ\r\n", pc::CodePage::Cp437));
        const Result ruArchived = cdarchiv({"--dir", box.string(), "--codepage", "866", "--archive", ru.string(), "RU"});
        EXPECT_EQ(ruArchived.status, cli::kFound) << ruArchived.err;
        const Result deArchived = cdarchiv({"--dir", box.string(), "--archive", de.string(), "DE"});
        EXPECT_EQ(deArchived.status, cli::kFound) << deArchived.err;
    }
};

TEST(CodePageSearch, PrintsAndFoldsByTheArchivesCodePage) {
    TwoDiscs discs;
    EXPECT_EQ(rig::readFile(discs.box / "RU.cp"), "866\r\n");
    EXPECT_FALSE(fs::exists(discs.box / "DE.cp"));

    const Result found = cdarchiv({"--dir", discs.box.string(), "--search", "ПРИВЕТ"});
    EXPECT_EQ(found.status, cli::kFound) << found.err;
    EXPECT_EQ(found.out, "RU\tTETRIS.ZIP   Игра ТЕТРИС, привет из Москвы\n");  // 437 has no Cyrillic: DE has none

    const Result json = cdarchiv({"--dir", discs.box.string(), "--json", "--search", "тетрис"});
    EXPECT_EQ(json.out, "{\"archive\":\"RU\",\"line\":\"TETRIS.ZIP   Игра ТЕТРИС, привет из Москвы\",\"entry\":\"TETRIS.ZIP\"}\n");

    const Result both = cdarchiv({"--dir", discs.box.string(), "--search", "zip"});
    EXPECT_EQ(both.out,
              "RU\tTETRIS.ZIP   Игра ТЕТРИС, привет из Москвы\n"
              "RU\tDOOM.ZIP     Doom по-русски\n"
              "DE\tKEEN.ZIP     Spiel für Kinder, ??????\n");
}

TEST(CodePageSearch, ATermNoArchiveCanHoldIsAWrongCall) {
    TwoDiscs discs;
    const Result greek = cdarchiv({"--dir", discs.box.string(), "--search", "Ωμέγα"});
    EXPECT_EQ(greek.status, cli::kFailed);
    EXPECT_NE(greek.err.find("in Codepage keiner der Archive nicht"), std::string::npos) << greek.err;
}

TEST(CodePageSearch, OnlyOfferedCodePagesWithArchive) {
    rig::TempDir temp;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--codepage", "1252", "--archive", "x"}, {"--codepage=866", "--search", "x"},
          {"--codepage", "866", "--codepage", "437", "--archive", "x"}}) {
        const Result result = cdarchiv(args);
        EXPECT_EQ(result.status, cli::kFailed) << args[1];
        EXPECT_NE(result.err.find("--codepage"), std::string::npos) << result.err;
    }
}

}  // namespace
