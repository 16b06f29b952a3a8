#pragma once
// Lines sorted in bounded memory, however many: they gather up to a fixed number of bytes,
// are sorted and written out as a run into a temporary directory of their own, and the
// runs are merged, a few dozen at a time, into one sorted file. The directory goes with
// the sorter.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

class SortedLines {
public:
    // `memory` is what the lines held at once may take.
    explicit SortedLines(std::size_t memory = 4 << 20);
    ~SortedLines();
    SortedLines(const SortedLines&) = delete;
    SortedLines& operator=(const SortedLines&) = delete;

    // A line without its line end ('\n' must not be in it). Throws dos::Error.
    void add(std::string_view line);
    // Every line added, in byte order, one per '\n'-ended line of the file returned; it
    // lives as long as the sorter. Throws dos::Error.
    std::filesystem::path sorted();

private:
    void writeRun();
    std::filesystem::path mergeRuns(const std::vector<std::filesystem::path>& runs);
    std::filesystem::path nextRunName();

    std::size_t memory_;
    std::filesystem::path directory_;
    std::string held_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lines_;  // offset and length in held_
    std::vector<std::filesystem::path> runs_;
    std::size_t runNames_ = 0;
};

}  // namespace dos
