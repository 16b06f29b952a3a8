// Which archives a call works on: a shelf's root is never taken for a program directory,
// and a directory or shelf that is not there is a wrong call for the calls that only read.
#include <gtest/gtest.h>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using clitest::cdarchiv;

TEST(Shelf, ItsRootIsRefusedAsAProgramDirectoryNamingTheBoxes) {
    rig::TempDir temp;
    const fs::path shelf = temp.path() / "shelf";
    clitest::makeCd(temp.path() / "cd");
    for (int i = 0; i < 2; ++i) ASSERT_EQ(cdarchiv({"--dir", (shelf / ("0" + std::to_string(i + 1))).string(), "--archive",
                                                    (temp.path() / "cd").string()}).status, cli::kFound);

    for (const char* command : {"--search", "--locate", "--archive"}) {
        const auto result = cdarchiv({"--dir", shelf.string(), command, command == std::string("--archive") ? (temp.path() / "cd").string() : "x"});
        EXPECT_EQ(result.status, cli::kFailed) << command;
        EXPECT_NE(result.err.find("ist ein Regal mit den Kisten 01, 02"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(shelf / "!1"));
    EXPECT_FALSE(fs::exists(shelf / "aktuell.cfg"));
}

TEST(Shelf, ADirectoryOrShelfThatIsNotThereIsAWrongCall) {
    rig::TempDir temp;
    const std::string typo = (temp.path() / "typo").string();
    for (const std::vector<std::string>& call : std::vector<std::vector<std::string>>{
             {"--shelf", typo, "--search", "doom"},
             {"--dir", typo, "--search", "doom"},
             {"--dir", typo, "--locate", "doom"},
             {"--shelf", typo, "--copy", "01/X", "E:\\X"}}) {
        const auto result = cdarchiv(call);
        EXPECT_EQ(result.status, cli::kFailed) << call[0] << " " << call[2];
        EXPECT_NE(result.err.find("„" + typo + "“ gibt es nicht"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(typo));
}

}  // namespace
