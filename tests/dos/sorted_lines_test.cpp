// Lines sorted in pieces on disk come out as one sort in memory would give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dos/sorted_lines.h"
#include "support/rig.h"

namespace {

TEST(SortedLines, ManyRunsMergeIntoOneOrder) {
    for (const std::size_t lines : {0u, 1u, 5000u}) {
        std::mt19937 random(7);
        std::vector<std::string> expected;
        dos::SortedLines sorted(512);  // a run every few lines: more runs than are merged at once
        for (std::size_t i = 0; i < lines; ++i) {
            std::string line(random() % 40, 'a');
            for (char& ch : line) ch = static_cast<char>('a' + random() % 26);
            expected.push_back(line);
            sorted.add(line);
        }
        std::sort(expected.begin(), expected.end());
        std::string joined;
        for (const std::string& line : expected) joined += line + '\n';
        EXPECT_EQ(rig::readFile(sorted.sorted()), joined) << lines;
    }
}

}  // namespace
