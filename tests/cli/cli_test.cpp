#include <gtest/gtest.h>

#include <string>

#include "cli/hit_writer.h"

namespace {

struct PrintableCase {
    const char* name;
    std::string cp437;
    const char* utf8;
};

void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

class Printable : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, ShowsWhatTheScreenShowsAndNoControlCodes) {
    std::string out;
    cli::appendPrintable(out, GetParam().cp437);
    EXPECT_EQ(out, GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Printable,
    ::testing::Values(PrintableCase{"ascii", "DOOM.ZIP  v1.9 (c) id", "DOOM.ZIP  v1.9 (c) id"},
                      PrintableCase{"umlauts_and_sharp_s", "Gr\x94\xe1" "e \x8e\x99\x9a", "Größe ÄÖÜ"},
                      PrintableCase{"tab_stays", "A\tB", "A\tB"},
                      PrintableCase{"escape_as_arrow", "\x1b[2J", "←[2J"},
                      PrintableCase{"bell_and_backspace", "\x07\x08", "•◘"},
                      PrintableCase{"nul_as_blank", std::string("a\0b", 3), "a b"},
                      PrintableCase{"delete_as_house", "\x7f", "⌂"},
                      PrintableCase{"box_drawing", "\xcd\xba", "═║"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
