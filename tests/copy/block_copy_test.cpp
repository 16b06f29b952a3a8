// The block loop: which counts are shown, in which order, and a byte-exact target.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "copy/block_copy.h"
#include "dos/io.h"
#include "support/file_size_limit.h"
#include "support/rig.h"

namespace {

using Shown = std::vector<std::pair<std::uint64_t, bool>>;

// Content with the bytes a text-mode copy would spoil: CR, LF and Ctrl-Z among the rest.
std::string awkwardBytes(std::size_t n) {
    std::string bytes(n, '\0');
    const char pattern[] = {'\r', '\n', 0x1A, 'A', '\0', static_cast<char>(0xFF), '\n', 'z'};
    for (std::size_t i = 0; i < n; ++i) bytes[i] = pattern[(i * 7 + i / 4096) % sizeof pattern];
    return bytes;
}

struct Copied {
    copy::CopyOutcome outcome;
    Shown shown;
    bool shownAheadOfData = false;  // a count shown before that many bytes were on file
};

// The bytes in the target's directory other than the source: the target being written
// (its temporary file), or the finished target.
std::uintmax_t bytesOnFile(const std::filesystem::path& dir, const std::filesystem::path& source) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path() != source) bytes += entry.file_size();
    return bytes;
}

Copied copyHostFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    Copied result{};
    auto source = dos::openHostFile(from, "E:\\SOURCE");
    auto target = dos::createHostFile(to, "C:\\TARGET");
    result.outcome = copy::copyInBlocks(*source, *target, [&](std::uint64_t bytes, bool final) {
        result.shown.emplace_back(bytes, final);
        if (bytesOnFile(to.parent_path(), from) < bytes) result.shownAheadOfData = true;
        if (final && !std::filesystem::exists(to)) result.shownAheadOfData = true;
    });
    return result;
}

struct SizeCase {
    std::uint64_t size;
    Shown shown;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << "bytes" << c.size; }

class BlockCopySizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BlockCopySizes, ShowsEveryFullBlockOnFileThenTheSizeAndCopiesByteForByte) {
    rig::TempDir dir;
    const std::string content = awkwardBytes(GetParam().size);
    rig::writeFile(dir.path() / "source", content);

    Copied copied = copyHostFile(dir.path() / "source", dir.path() / "target");

    EXPECT_EQ(copied.outcome, copy::CopyOutcome::Copied);
    EXPECT_EQ(copied.shown, GetParam().shown);
    EXPECT_FALSE(copied.shownAheadOfData);
    EXPECT_TRUE(rig::readFile(dir.path() / "target") == content);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockCopySizes,
                         ::testing::Values(SizeCase{0, {{0, true}}}, SizeCase{1, {{1, true}}},
                                           SizeCase{4095, {{4095, true}}}, SizeCase{4096, {{4096, true}}},
                                           SizeCase{4097, {{4096, false}, {4097, true}}},
                                           SizeCase{8192, {{4096, false}, {8192, false}, {8192, true}}},
                                           SizeCase{10000, {{4096, false}, {8192, false}, {10000, true}}}),
                         [](const auto& info) { return "bytes" + std::to_string(info.param.size); });

// Marks a few places of a sparse file, so misplaced chunks show.
void mark(const std::filesystem::path& file, const std::vector<std::uint64_t>& offsets) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    for (std::uint64_t offset : offsets) {
        out.seekp(static_cast<std::streamoff>(offset));
        out << "#" << offset;
    }
}

// Past the 32767 blocks a 16-bit counter could hold. The source is sparse (no disk).
TEST(BlockCopy, CopiesAFileOf128MiBAndOneByte) {
    rig::TempDir dir;
    const std::uint64_t size = 128ull * 1024 * 1024 + 1;
    rig::writeFile(dir.path() / "source", "");
    mark(dir.path() / "source", {0, 4095, 262144, 32767ull * 4096 + 7, size - 1});
    ASSERT_EQ(truncate((dir.path() / "source").c_str(), static_cast<off_t>(size)), 0);

    Copied copied = copyHostFile(dir.path() / "source", dir.path() / "target");

    EXPECT_EQ(copied.outcome, copy::CopyOutcome::Copied);
    ASSERT_EQ(copied.shown.size(), 32768u + 1);
    EXPECT_EQ(copied.shown[32767], std::make_pair(size - 1, false));
    EXPECT_EQ(copied.shown.back(), std::make_pair(size, true));
    EXPECT_TRUE(rig::readFile(dir.path() / "target") == rig::readFile(dir.path() / "source"));
}

// A target limited to 20000 bytes (a disk that fills up): the first block is on file, the
// next chunk fails part way. Only the first block's count was shown, and no final count.
TEST(BlockCopy, AWriteThatFailsHasShownOnlyWhatIsOnFile) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "source", awkwardBytes(100000));
    EXPECT_TRUE(rig::trueWithFileSizeLimit(20000, [&] {
        const Copied copied = copyHostFile(dir.path() / "source", dir.path() / "target");
        return copied.outcome == copy::CopyOutcome::WriteFailed && copied.shown == Shown{{4096, false}} &&
               !copied.shownAheadOfData;
    }));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "target"));
}

}  // namespace
