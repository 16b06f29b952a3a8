// --copy: a file of an archive fetched from the disc the archive remembers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using clitest::cdarchiv;

// Two boxes of a shelf, each with an archive PEGASUS of a CD of its own.
class CopyCommand : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* box : {"01", "02"}) {
            clitest::makeCd(temp.path() / "cds" / box);
            rig::writeFile(temp.path() / "cds" / box / "GAMES" / "DOOM.ZIP", std::string("box ") + box);
            const auto result = cdarchiv({"--dir", (shelf / box).string(), "--archive", (temp.path() / "cds" / box).string(), "pegasus"});
            ASSERT_EQ(result.status, cli::kFound) << result.err;
        }
        fs::create_directories(target);
    }
    clitest::Result copy(const std::string& archive, const std::string& path) {
        return cdarchiv({"--shelf", shelf.string(), "--copy", archive, path, target.string()});
    }

    rig::TempDir temp;
    fs::path shelf = temp.path() / "shelf", target = temp.path() / "target";
};

TEST_F(CopyCommand, CopiesFromTheRememberedDiscOfTheNamedBox) {
    const auto result = copy("02/pegasus", "e:\\games\\doom.zip");
    EXPECT_EQ(result.status, cli::kFound) << result.err;
    EXPECT_EQ(rig::readFile(target / "DOOM.ZIP"), "box 02");
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);  // no temporary file left
}

// As the full-screen copy does: the temporary files of copies whose process is gone go,
// those of a running one stay.
TEST_F(CopyCommand, RemovesTheTemporariesOfKilledCopiesFromTheTarget) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string stale = ".cdarchiv-tmp-" + std::to_string(child) + "-7-0";
    const std::string running = ".cdarchiv-tmp-" + std::to_string(getpid()) + "-7-0";
    rig::writeFile(target / stale, "half a copy");
    rig::writeFile(target / running, "being written");

    const auto result = copy("01/PEGASUS", "E:\\GAMES\\DOOM.ZIP");

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    EXPECT_FALSE(fs::exists(target / stale));
    EXPECT_TRUE(fs::exists(target / running));
}

// Without a remembered disc the box's drive table maps the listing's drive, found under
// any spelling as every file of the program directory is.
TEST_F(CopyCommand, WithoutARememberedDiscReadsTheDriveTableInItsOwnSpelling) {
    fs::remove(shelf / "01" / "PEGASUS.cd");
    fs::remove(shelf / "01" / "laufwerke.cfg");
    rig::writeFile(shelf / "01" / "LAUFWERKE.CFG", "E: " + (temp.path() / "cds" / "02").string() + "\r\n");

    const auto result = copy("01/PEGASUS", "E:\\GAMES\\DOOM.ZIP");

    EXPECT_EQ(result.status, cli::kFound) << result.err;
    EXPECT_EQ(rig::readFile(target / "DOOM.ZIP"), "box 02");
}

struct CopyCase {
    const char* what;
    std::string archive, path;
    int status;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.what; }

class CopyCommandCases : public CopyCommand, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCommandCases, SayWhatWentWrong) {
    const auto result = copy(GetParam().archive, GetParam().path);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_NE(result.err, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CopyCommandCases,
    ::testing::Values(CopyCase{"not_on_the_disc", "01/PEGASUS", "E:\\GAMES\\QUAKE.ZIP", cli::kNothingFound},
                      CopyCase{"another_drive", "01/PEGASUS", "F:\\GAMES\\DOOM.ZIP", cli::kNothingFound},
                      CopyCase{"a_directory", "01/PEGASUS", "E:\\GAMES", cli::kFailed},
                      CopyCase{"no_such_archive", "01/ORION", "E:\\GAMES\\DOOM.ZIP", cli::kFailed},
                      CopyCase{"no_such_box", "07/PEGASUS", "E:\\GAMES\\DOOM.ZIP", cli::kFailed},
                      CopyCase{"name_in_two_boxes", "PEGASUS", "E:\\GAMES\\DOOM.ZIP", cli::kFailed}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CopyCommand, ALinkOnTheDiscIsNeverFollowed) {
    fs::create_symlink("/etc/passwd", temp.path() / "cds" / "01" / "PASSWD");
    const auto result = copy("01/PEGASUS", "E:\\PASSWD");
    EXPECT_EQ(result.status, cli::kFailed);
    EXPECT_FALSE(fs::exists(target / "PASSWD"));
}

}  // namespace
