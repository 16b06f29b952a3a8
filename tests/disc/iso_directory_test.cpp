// Directory records written by hand, for what genisoimage does not make: files of 4 GiB
// and more, associated files, damaged records.
#include "disc/iso_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string both32(std::uint32_t v) {
    std::string out(8, '\0');
    for (int i = 0; i < 4; ++i) {
        out[i] = char(v >> (8 * i));
        out[7 - i] = char(v >> (8 * i));
    }
    return out;
}

std::string record(const std::string& name, unsigned char flags, std::uint32_t block, std::uint32_t size) {
    std::string r(33, '\0');
    r.replace(2, 8, both32(block));
    r.replace(10, 8, both32(size));
    r[25] = char(flags);
    r[32] = char(name.size());
    r += name;
    if (name.size() % 2 == 0) r += '\0';
    r[0] = char(r.size());
    return r;
}

struct Listed {
    std::string name;
    std::uint64_t size;
    bool readable;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> readBlock(std::string block) {
    block.resize(disc::isoBlockSize, '\0');
    disc::IsoDirectoryReader reader(
        [&](std::uint32_t first, std::uint32_t count, char* buffer) {
            if (first != 20 || count != 1) return false;
            std::memcpy(buffer, block.data(), block.size());
            return true;
        },
        disc::IsoNames::plain);
    const auto entries = reader.read({20, disc::isoBlockSize});
    std::vector<Listed> listed;
    for (const auto& e : entries.value()) listed.push_back({e.name, e.extent.size, e.readable});
    return listed;
}

constexpr unsigned char continued = 0x80;
constexpr unsigned char associated = 0x04;
constexpr std::uint32_t part = 0xFFFFF800;  // the largest size in whole blocks
constexpr std::uint32_t partBlocks = part / disc::isoBlockSize;

TEST(IsoDirectory, RecordsOfOneFileInSeveralPartsMakeOneEntry) {
    const std::string self = record(std::string(1, '\0'), 0x02, 20, 2048) + record(std::string(1, '\1'), 0x02, 20, 2048);
    EXPECT_EQ(readBlock(self + record("BIG.DAT;1", continued, 100, part) + record("BIG.DAT;1", 0, 100 + partBlocks, 1000) +
                        record("README.;1", 0, 300, 5)),
              (std::vector<Listed>{{"BIG.DAT", std::uint64_t(part) + 1000, true}, {"README", 5, true}}));
    // Parts that do not follow each other cannot be read as one file.
    EXPECT_EQ(readBlock(self + record("BIG.DAT;1", continued, 100, part) + record("BIG.DAT;1", 0, 5000, 1000)),
              (std::vector<Listed>{{"BIG.DAT", std::uint64_t(part) + 1000, false}}));
}

TEST(IsoDirectory, AssociatedFilesAndDamagedRecordsAreLeftOut) {
    std::string nameTooLong = record("LOST.TXT;1", 0, 400, 1);
    nameTooLong[32] = char(200);  // more name than the record holds: this record is skipped
    std::string tooShort = record("GONE.TXT;1", 0, 401, 1);
    tooShort[0] = char(10);  // shorter than any record: the rest of the block is not trusted
    EXPECT_EQ(readBlock(record("A.TXT;1", associated, 100, 1) + record("B.TXT;1", 0, 101, 2) + nameTooLong +
                        record("C.TXT;1", 0, 102, 3) + tooShort + record("D.TXT;1", 0, 103, 4)),
              (std::vector<Listed>{{"B.TXT", 2, true}, {"C.TXT", 3, true}}));
}

}  // namespace
