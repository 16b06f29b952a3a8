// Readers of every drive move to any byte: a host file and a file on a CD image give the
// same bytes from the same offsets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "dos/io.h"
#include "support/rig.h"
#include "dos/image_drive.h"

namespace {

namespace fs = std::filesystem;

std::string someBytes(std::size_t n) {
    std::mt19937 random(99);
    std::string data(n, '\0');
    for (auto& c : data) c = char(random());
    return data;
}

// From each offset, in this order: the rest of the file, read in odd pieces.
void expectSeeksLike(dos::Reader& reader, const std::string& content) {
    const std::uint64_t offsets[] = {0, 1, 2047, 2048, 2049, 70'000, 4096, content.size() - 1, content.size(), 5, content.size() + 10};
    for (std::uint64_t offset : offsets) {
        ASSERT_TRUE(reader.seek(offset)) << offset;
        std::string got, piece(3000, '\0');
        while (std::size_t n = reader.read(piece.data(), piece.size())) got.append(piece, 0, n);
        EXPECT_EQ(got, content.substr(std::min<std::size_t>(offset, content.size()))) << offset;
    }
}

const std::string kContent = someBytes(150'001);

TEST(ReaderSeek, HostFile) {
    rig::TempDir temp;
    rig::writeFile(temp.path() / "DATA.BIN", kContent);
    auto reader = dos::openHostFile(temp.path() / "DATA.BIN", "DATA.BIN");
    expectSeeksLike(*reader, kContent);
}

TEST(ReaderSeek, FileOnACdImage) {
    if (std::system("command -v genisoimage >/dev/null 2>&1") != 0) GTEST_SKIP() << "genisoimage is not installed";
    rig::TempDir temp;
    rig::writeFile(temp.path() / "cd" / "DATA.BIN", kContent);
    const fs::path image = temp.path() / "cd.iso";
    const std::string command = "genisoimage -quiet -R -o '" + image.string() + "' '" + (temp.path() / "cd").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    dos::ImageDrive drive(image);
    auto reader = drive.openRead({"DATA.BIN"});
    expectSeeksLike(*reader, kContent);
}

}  // namespace
