#include "cli/archive_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "support/manual_clock.h"

namespace {

TEST(ArchiveProgress, IsRedrawnAtMostTenTimesASecondWithTheDiscsNumber) {
    rig::ManualClock clock;
    std::string out;
    cli::ArchiveProgress progress(clock, true, [&](std::string_view text) { out += text; });
    progress.setDisc(3, 30);

    for (int entry = 1; entry <= 1000; ++entry) {  // one a millisecond: a second of work
        progress.show(std::to_string(entry) + " Einträge");
        clock.advance(1000);
    }
    progress.clear();

    std::size_t lines = 0;
    for (std::size_t at = out.find("\r\x1b[K3/30 "); at != std::string::npos; at = out.find("\r\x1b[K3/30 ", at + 1)) ++lines;
    EXPECT_EQ(lines, 10u);
    EXPECT_EQ(out.substr(0, 20), "\r\x1b[K3/30 1 Einträge");
    EXPECT_TRUE(out.ends_with("901 Einträge\r\x1b[K")) << out.substr(out.size() - 40);
}

// Many small discs, each with its line taken away after it: still ten lines a second.
TEST(ArchiveProgress, ClearingBetweenDiscsDoesNotDrawMoreOften) {
    rig::ManualClock clock;
    std::string out;
    cli::ArchiveProgress progress(clock, true, [&](std::string_view text) { out += text; });
    for (int disc = 1; disc <= 100; ++disc) {  // a disc every 10 ms
        progress.setDisc(disc, 100);
        progress.show("1 Einträge");
        clock.advance(10'000);
        progress.clear();
    }
    std::size_t lines = 0;
    for (std::size_t at = out.find(" Einträge"); at != std::string::npos; at = out.find(" Einträge", at + 1)) ++lines;
    EXPECT_EQ(lines, 10u);
}

TEST(ArchiveProgress, ShowsNothingOffATerminal) {
    rig::ManualClock clock;
    std::string out;
    {
        cli::ArchiveProgress progress(clock, false, [&](std::string_view text) { out += text; });
        progress.show("1 Einträge");
    }
    EXPECT_EQ(out, "");
}

}  // namespace
