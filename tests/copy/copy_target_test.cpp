/*
 * Checks copy::groupedNumber against fixed texts: commas between groups of three, blanks in front
 * up to eleven characters, and 1000000000 growing to thirteen uncut.
 */
#include <gtest/gtest.h>

#include "copy/copy_target.h"

namespace {

TEST(GroupedNumber, RightAlignedInElevenWithCommasBetweenGroups) {
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "          0"},        {999, "        999"},          {1000, "      1,000"},
        {1213952, "  1,213,952"},  {999999999, "999,999,999"},    {1000000000, "1,000,000,000"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(copy::groupedNumber(n), text) << n;
}

}  // namespace
