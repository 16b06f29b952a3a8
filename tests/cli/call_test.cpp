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
                                           std::vector<const char*>{"--shelf", "s"}, std::vector<const char*>{"--dir"},
                                           std::vector<const char*>{"--dir", "a", "--dir", "b"},
                                           std::vector<const char*>{"--help", "--dir", "a"},
                                           std::vector<const char*>{"stray"}, std::vector<const char*>{"--frobnicate"}));

}  // namespace
