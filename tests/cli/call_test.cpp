#include "cli/call.h"

#include <gtest/gtest.h>

#include <ostream>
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

struct WrongCallCase {
    const char* what;
    std::vector<const char*> args;
};
void PrintTo(const WrongCallCase& c, std::ostream* os) { *os << c.what; }

class WrongCall : public ::testing::TestWithParam<WrongCallCase> {};

TEST_P(WrongCall, IsRefused) { EXPECT_THROW(cli::parseCall(split(GetParam().args)), cli::WrongCall); }

INSTANTIATE_TEST_SUITE_P(Cli, WrongCall,
                         ::testing::Values(WrongCallCase{"search_without_term", {"--search"}},
                                           WrongCallCase{"search_with_two_terms", {"--search", "a", "b"}},
                                           WrongCallCase{"archive_without_disc", {"--archive"}},
                                           WrongCallCase{"copy_without_path", {"--copy", "A"}},
                                           WrongCallCase{"copy_with_four_operands", {"--copy", "A", "B", "C", "D"}},
                                           WrongCallCase{"two_actions", {"--search", "a", "--locate", "b"}},
                                           WrongCallCase{"json_with_archive", {"--json", "--archive", "a.iso"}},
                                           WrongCallCase{"no_catalogue_with_search", {"--no-catalogue", "--search", "a"}},
                                           WrongCallCase{"dir_and_shelf", {"--dir", "a", "--shelf", "b", "--search", "x"}},
                                           WrongCallCase{"shelf_and_dir", {"--shelf", "s", "--dir", "d"}},
                                           WrongCallCase{"dir_without_value", {"--dir"}},
                                           WrongCallCase{"action_after_the_options_end", {"--", "--search", "x"}},
                                           WrongCallCase{"dir_twice", {"--dir", "a", "--dir", "b"}},
                                           WrongCallCase{"help_with_dir", {"--help", "--dir", "a"}},
                                           WrongCallCase{"stray_operand", {"stray"}},
                                           WrongCallCase{"unknown_option", {"--frobnicate"}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
