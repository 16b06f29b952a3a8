#include "cli/hit_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/rig.h"

namespace {

// Pieces small and large, gathered or passed on as they are: the file holds them all, in
// the order they came.
TEST(HitWriter, WritesEveryPieceInOrderWhateverItsSize) {
    rig::TempDir dir;
    const auto file = dir.path() / "out";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        cli::HitWriter out(fd);
        EXPECT_FALSE(out.wroteAny());
        char fill = 'a';
        for (const std::size_t size : {10u, 70000u, 5u, 65536u, 65530u, 6u, 100000u, 3u, 1u}) {
            const std::string piece(size, fill++);
            out.lines(piece, 1);
            expected += piece;
        }
        out.flush();
        EXPECT_TRUE(out.wroteAny());
    }
    ::close(fd);
    EXPECT_EQ(rig::readFile(file), expected);
}

}  // namespace
