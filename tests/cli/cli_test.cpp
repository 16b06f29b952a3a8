#include <gtest/gtest.h>

#include <string>

#include "cli/printable.h"

namespace {

struct PrintableCase {
    const char* name;
    std::string input;
    const char* utf8;
};

void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

class Printable : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, ShowsWhatTheScreenShowsAndNoControlCodes) {
    std::string out;
    cli::appendPrintable(out, GetParam().input);
    EXPECT_EQ(out, GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Printable,
    ::testing::Values(PrintableCase{"ascii", "DOOM.ZIP  v1.9 (c) id", "DOOM.ZIP  v1.9 (c) id"},
                      PrintableCase{"umlauts_and_sharp_s", "Gr\x94\xe1" "e \x8e\x99\x9a", "Größe ÄÖÜ"},
                      PrintableCase{"tab_as_circle", "A\tB", "A○B"},
                      PrintableCase{"escape_as_arrow", "\x1b[2J", "←[2J"},
                      PrintableCase{"bell_and_backspace", "\x07\x08", "•◘"},
                      PrintableCase{"nul_as_blank", std::string("a\0b", 3), "a b"},
                      PrintableCase{"delete_as_house", "\x7f", "⌂"},
                      PrintableCase{"box_drawing", "\xcd\xba", "═║"}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain ASCII is looked at many bytes at once: each byte at the edges of the plain range, at
// every place of a long line, comes out as it does alone.
TEST(Printable, ALongLineShowsEachByteAsItShowsAlone) {
    const auto alone = [](char ch) {
        std::string out;
        cli::appendPrintable(out, std::string_view(&ch, 1));
        return out;
    };
    for (const char odd : {'\x00', '\x09', '\x1f', '\x20', '\x7e', '\x7f', '\x80', '\xff'}) {
        for (std::size_t at = 0; at < 24; ++at) {
            std::string line(24, 'x');
            line[at] = odd;
            std::string expected;
            for (const char ch : line) expected += alone(ch);
            std::string out;
            cli::appendPrintable(out, line);
            EXPECT_EQ(out, expected) << "byte " << int(static_cast<unsigned char>(odd)) << " at " << at;
        }
    }
}

class PrintableArgument : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableArgument, KeepsTheTextAndDefusesControls) {
    EXPECT_EQ(cli::printableArgument(GetParam().input), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PrintableArgument,
    ::testing::Values(PrintableCase{"plain", "--serch", "--serch"},
                      PrintableCase{"beyond_code_page_437", "☃ größe", "☃ größe"},
                      PrintableCase{"escape_and_bell", "\x1b]0;x\x07", "←]0;x•"},
                      PrintableCase{"tab_and_delete", "a\tb\x7f", "a○b⌂"},
                      PrintableCase{"c1_control_csi", "\xc2\x9b" "31m", "?31m"},
                      PrintableCase{"broken_utf8", "\x9b" "2J\xff", "?2J?"},
                      PrintableCase{"overlong_escape", "\xc0\x9b", "←"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
