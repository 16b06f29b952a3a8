// A writer that replaces a file hands what it has on file to the disc piece by piece, so
// that the rename at its commit finds the writing done; a piece is at least 8 MiB.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "dos/io.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = 1024 * 1024;

// The kernel's count of a file's pages in the page cache (cachestat, Linux 6.5), declared
// as the kernel does: the system headers may be older.
struct CachestatRange {
    std::uint64_t offset, length;  // length 0: to the end
};
struct Cachestat {
    std::uint64_t cached, dirty, writeback, evicted, recentlyEvicted;
};
constexpr long kCachestat = 451;

// The dirty bytes of a file: written, not yet on their way to the disc. None where the
// kernel cannot tell.
std::optional<std::uint64_t> dirtyBytes(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    CachestatRange range{0, 0};
    Cachestat stat{};
    const long status = ::syscall(kCachestat, fd, &range, &stat, 0);
    ::close(fd);
    if (status != 0) return std::nullopt;
    return stat.dirty * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

void writeMiB(dos::Writer& writer, std::uint64_t count, char fill) {
    const std::string piece(kMiB, fill);
    for (std::uint64_t i = 0; i < count; ++i) {
        writer.write(piece.data(), piece.size());
        writer.startWriteback();
    }
}

TEST(HostWriterWriteback, AReplacingFileGoesToTheDiscInPiecesAndCommitsWhole) {
    rig::TempDir dir;
    const fs::path target = dir.path() / "KOPIE.BIN";
    rig::writeFile(target, "the older file");
    auto writer = dos::createHostFile(target, "KOPIE.BIN");
    const fs::path temporary = [&] {
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path() != target) return entry.path();
        return fs::path();
    }();

    writeMiB(*writer, 5, 'a');
    const auto dirtyBelowAPiece = dirtyBytes(temporary);
    if (!dirtyBelowAPiece || *dirtyBelowAPiece != 5 * kMiB) GTEST_SKIP() << "this file system shows no dirty pages";
    writeMiB(*writer, 3, 'b');
    EXPECT_EQ(dirtyBytes(temporary), 0u);

    // Cut back into what was handed on and written anew: a piece counts from the cut.
    writer->truncate(6 * kMiB);
    writeMiB(*writer, 7, 'c');
    EXPECT_EQ(dirtyBytes(temporary), 7 * kMiB);
    writeMiB(*writer, 1, 'd');
    EXPECT_EQ(dirtyBytes(temporary), 0u);

    writer->commit();
    EXPECT_TRUE(rig::readFile(target) ==
                std::string(5 * kMiB, 'a') + std::string(kMiB, 'b') + std::string(7 * kMiB, 'c') + std::string(kMiB, 'd'));
}

}  // namespace
