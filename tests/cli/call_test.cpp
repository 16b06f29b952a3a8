#include "cli/call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/messages.h"

namespace {

std::vector<std::string_view> split(const std::vector<const char*>& args) { return {args.begin(), args.end()}; }

TEST(Call, OptionsStandAnywhereAndTakeTheirValueEitherWay) {
    const cli::Call call = cli::parseCall(split({"--json", "--search", "doom", "--shelf=/srv/shelf"}));
    EXPECT_EQ(call.action, cli::Action::Search);
    EXPECT_EQ(call.operands, std::vector<std::string>{"doom"});
    EXPECT_EQ(call.shelf, std::filesystem::path("/srv/shelf"));
    EXPECT_TRUE(call.json);

    const cli::Call archive = cli::parseCall(split({"--archive", "a.iso", "b.iso", "--dir", "box", "--no-catalogue"}));
    EXPECT_EQ(archive.operands, (std::vector<std::string>{"a.iso", "b.iso"}));
    EXPECT_EQ(archive.dir, std::filesystem::path("box"));
    EXPECT_TRUE(archive.noCatalogue);

    const cli::Call fullScreen = cli::parseCall(split({"--dir", "/srv/shelf/01"}));
    EXPECT_EQ(fullScreen.action, cli::Action::FullScreen);
    const cli::Call onAShelf = cli::parseCall(split({"--shelf", "/srv/shelf"}));
    EXPECT_EQ(onAShelf.action, cli::Action::FullScreen);
    EXPECT_EQ(onAShelf.shelf, std::filesystem::path("/srv/shelf"));
}

TEST(Call, TwoDashesEndTheOptions) {
    const cli::Call call = cli::parseCall(split({"--locate", "--", "-x"}));
    EXPECT_EQ(call.action, cli::Action::Locate);
    EXPECT_EQ(call.operands, std::vector<std::string>{"-x"});
    const cli::Call copy = cli::parseCall(split({"--copy", "A", "--dir", "box", "--", "--dir", "--"}));
    EXPECT_EQ(copy.operands, (std::vector<std::string>{"A", "--dir", "--"}));
    EXPECT_EQ(copy.dir, std::filesystem::path("box"));
}

class WrongCall : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(WrongCall, IsRefused) { EXPECT_THROW(cli::parseCall(split(GetParam())), cli::WrongCall); }

INSTANTIATE_TEST_SUITE_P(Cli, WrongCall,
                         ::testing::Values(std::vector<const char*>{"--search"}, std::vector<const char*>{"--search", "a", "b"},
                                           std::vector<const char*>{"--archive"}, std::vector<const char*>{"--copy", "A"},
                                           std::vector<const char*>{"--copy", "A", "B", "C", "D"},
                                           std::vector<const char*>{"--search", "a", "--locate", "b"},
                                           std::vector<const char*>{"--json", "--archive", "a.iso"},
                                           std::vector<const char*>{"--no-catalogue", "--search", "a"},
                                           std::vector<const char*>{"--dir", "a", "--shelf", "b", "--search", "x"},
                                           std::vector<const char*>{"--shelf", "s", "--dir", "d"}, std::vector<const char*>{"--dir"},
                                           std::vector<const char*>{"--", "--search", "x"},
                                           std::vector<const char*>{"--dir", "a", "--dir", "b"},
                                           std::vector<const char*>{"--help", "--dir", "a"},
                                           std::vector<const char*>{"stray"}, std::vector<const char*>{"--frobnicate"}));

}  // namespace
