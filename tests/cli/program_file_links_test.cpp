// The files of the program directory are never read through a symbolic link: a link in
// the place of a listing, a catalogue or a disc record shows and copies nothing of what
// it points at.
#include <gtest/gtest.h>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using clitest::cdarchiv;

struct LinkCase {
    const char* what;
    std::string linkedFile;  // in the program directory
    std::vector<std::string> call;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class ProgramFileLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        clitest::makeCd(temp.path() / "cd");
        const auto result = cdarchiv({"--dir", box.string(), "--archive", (temp.path() / "cd").string(), "pegasus"});
        ASSERT_EQ(result.status, cli::kFound) << result.err;
        // Outside: a secret disc, a record naming it, and a file of lines to be found.
        rig::writeFile(outside / "secretdisc" / "GAMES" / "DOOM.ZIP", "SECRET");
        rig::writeFile(outside / "record", (outside / "secretdisc").string() + "\r\n");
        rig::writeFile(outside / "lines", rig::crlf({"E:\\GAMES\\DOOM.ZIP SECRET", "DOOM.ZIP    SECRET"}));
        fs::create_directories(target);
    }

    rig::TempDir temp;
    fs::path box = temp.path() / "box", outside = temp.path() / "outside", target = temp.path() / "target";
};

TEST_P(ProgramFileLinks, AreNeverFollowed) {
    const fs::path file = box / GetParam().linkedFile;
    ASSERT_TRUE(fs::is_regular_file(file));
    fs::remove(file);
    fs::create_symlink(outside / (GetParam().linkedFile == "PEGASUS.cd" ? "record" : "lines"), file);
    std::vector<std::string> call = {"--dir", box.string()};
    call.insert(call.end(), GetParam().call.begin(), GetParam().call.end());
    if (call[2] == "--copy") call.push_back(target.string());

    const auto result = cdarchiv(call);
    EXPECT_NE(result.status, cli::kFound);
    EXPECT_EQ(result.out.find("SECRET"), std::string::npos) << result.out;
    EXPECT_TRUE(fs::is_empty(target));
}

INSTANTIATE_TEST_SUITE_P(Cli, ProgramFileLinks,
                         ::testing::Values(LinkCase{"disc_record", "PEGASUS.cd", {"--copy", "PEGASUS", "E:\\GAMES\\DOOM.ZIP"}},
                                           LinkCase{"listing", "PEGASUS", {"--locate", "secret"}},
                                           LinkCase{"catalogue", "PEGASUS.DAT", {"--search", "secret"}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
