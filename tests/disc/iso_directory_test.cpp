// Directory records written by hand, for what genisoimage does not make: files of 4 GiB
// and more, associated files, damaged records.
#include "disc/iso_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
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

std::string field(const std::string& signature, const std::string& body) {
    return signature + char(4 + body.size()) + '\1' + body;
}

// A continuation field: `length` bytes at `offset` in block `block`.
std::string continuationField(std::uint32_t block, std::uint32_t offset, std::uint32_t length) {
    return field("CE", both32(block) + both32(offset) + both32(length));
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

// Every record names one shared continuation area of name parts that continues into itself:
// however often the chain is followed, one name gathers no more than a name may hold, and a
// name longer than that is no Rock Ridge name; the plain name stands.
TEST(IsoDirectory, RockRidgeNamesChainedThroughContinuationsStayBounded) {
    constexpr std::uint32_t directoryBlock = 20, areaBlock = 30;
    std::string area;
    for (int i = 0; i < 32; ++i) area += field("NM", std::string(1, '\0') + std::string(56, 'x'));
    area += continuationField(areaBlock, 0, std::uint32_t(area.size() + 28));
    const auto areaLength = std::uint32_t(area.size());
    area.resize(disc::isoBlockSize, '\0');

    std::string directory;
    for (int i = 0; i < 20; ++i) directory += record("F" + std::to_string(i) + ".TXT;1", 0, 100, 1) + continuationField(areaBlock, 0, areaLength);
    for (std::size_t at = 0; at < directory.size();) {  // each record's length takes in its fields
        const std::size_t nameLength = std::size_t(directory[at + 32]);
        const std::size_t length = 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0) + 28;
        directory[at] = char(length);
        at += length;
    }
    directory.resize(disc::isoBlockSize, '\0');
    std::size_t reads = 0;
    disc::IsoDirectoryReader reader(
        [&](std::uint32_t first, std::uint32_t count, char* buffer) {
            ++reads;
            if (count != 1 || (first != directoryBlock && first != areaBlock)) return false;
            std::memcpy(buffer, (first == directoryBlock ? directory : area).data(), disc::isoBlockSize);
            return true;
        },
        disc::IsoNames::rockRidge);
    std::vector<std::string> names;
    ASSERT_TRUE(reader.forEach({directoryBlock, disc::isoBlockSize}, [&](disc::IsoEntry& e) { names.push_back(e.name); }));
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "F0.TXT");
    EXPECT_EQ(names.back(), "F19.TXT");
    EXPECT_LE(reads, 1 + 20 * 8u);  // the loop ends
}

// The entries of a directory of one block, block 20, on a volume with Rock Ridge.
std::optional<std::vector<disc::IsoEntry>> readRockRidgeBlock(std::string block) {
    block.resize(disc::isoBlockSize, '\0');
    disc::IsoDirectoryReader reader(
        [&](std::uint32_t first, std::uint32_t, char* buffer) {
            std::memcpy(buffer, block.data(), disc::isoBlockSize);
            return first == 20;
        },
        disc::IsoNames::rockRidge);
    return reader.read({20, disc::isoBlockSize});
}

// The records of a directory are read one after another into the same storage: what the
// Rock Ridge fields of one say (a long name, a link, a time) is never taken for the next.
TEST(IsoDirectory, RockRidgeFieldsOfOneRecordStayWithIt) {
    const std::string time = std::string("\x02") + char(124) + '\5' + '\1' + '\14' + '\0' + '\0' + '\0';
    std::string linked = record("LINK.;1", 0, 100, 7);
    linked += field("NM", std::string(1, '\0') + "a-link-with-a-long-name") + field("SL", std::string(1, '\0')) +
              field("TF", time);
    linked[0] = char(linked.size());
    const auto entries = readRockRidgeBlock(linked + record("PLAIN.TXT;1", 0, 101, 9));
    ASSERT_TRUE(entries && entries->size() == 2);
    EXPECT_EQ((*entries)[0].name, "a-link-with-a-long-name");
    EXPECT_TRUE((*entries)[0].symlink);
    EXPECT_TRUE((*entries)[0].recorded.known());
    EXPECT_EQ((*entries)[0].recorded.year, 2024);
    EXPECT_EQ((*entries)[1].name, "PLAIN.TXT");
    EXPECT_FALSE((*entries)[1].symlink);
    EXPECT_EQ((*entries)[1].extent.size, 9u);
    EXPECT_FALSE((*entries)[1].recorded.known());
}

// A name of a few parts, within the bound, is the Rock Ridge name.
TEST(IsoDirectory, RockRidgeNameOfSeveralPartsIsJoined) {
    std::string r = record("LONGNA~1.TXT;1", 0, 100, 1);
    r += field("NM", std::string(1, '\1') + std::string(140, 'a')) + field("NM", std::string(1, '\0') + std::string(50, 'b'));
    r[0] = char(r.size());
    const auto entries = readRockRidgeBlock(r);
    ASSERT_TRUE(entries && entries->size() == 1);
    EXPECT_EQ((*entries)[0].name, std::string(140, 'a') + std::string(50, 'b'));
}

}  // namespace

namespace {

// A file whose directory record says 1999-12-31 23:59:58 UTC+01:00, with a Rock Ridge "TF"
// of `body` (its flags byte and times).
disc::IsoTime recordedWithTimeField(const std::string& body) {
    std::string file = record("FILE.TXT;1", 0, 100, 7);
    const char own[] = {99, 12, 31, 23, 59, 58, 4};
    file.replace(18, 7, own, 7);
    file += field("TF", body);
    file[0] = char(file.size());
    const auto entries = readRockRidgeBlock(file);
    EXPECT_TRUE(entries && entries->size() == 1);
    return entries && !entries->empty() ? (*entries)[0].recorded : disc::IsoTime{};
}

}  // namespace

// The modification time of a "TF" field stands in either form, after a creation time where
// one comes first; one that gives no time leaves the directory record's.
TEST(IsoDirectory, RockRidgeModificationTimeInEitherForm) {
    const std::string shortTime = std::string{char(124), 5, 1, 12, 34, 56, char(-8)};
    const std::string longTime = "2024050112345699" + std::string(1, char(8));
    const std::string noTime = std::string(16, '0') + '\0';
    struct Case {
        std::string body;
        disc::IsoTime expected;
    } cases[] = {
        {std::string(1, '\x02') + shortTime, {2024, 5, 1, 12, 34, 56, -8}},
        {std::string(1, '\x03') + std::string(7, '\1') + shortTime, {2024, 5, 1, 12, 34, 56, -8}},
        {std::string(1, '\x82') + longTime, {2024, 5, 1, 12, 34, 56, 8}},
        {std::string(1, '\x83') + noTime + longTime, {2024, 5, 1, 12, 34, 56, 8}},
        {std::string(1, '\x82') + noTime, {1999, 12, 31, 23, 59, 58, 4}},
        {std::string(1, '\x82') + "2024O50112345699" + '\0', {1999, 12, 31, 23, 59, 58, 4}},
        {std::string(1, '\x01') + shortTime, {1999, 12, 31, 23, 59, 58, 4}},
        {std::string(1, '\x02') + shortTime.substr(0, 6), {1999, 12, 31, 23, 59, 58, 4}},  // cut short
    };
    for (const auto& c : cases) {
        const disc::IsoTime got = recordedWithTimeField(c.body);
        EXPECT_TRUE(got == c.expected) << "flags " << int(static_cast<unsigned char>(c.body[0])) << ": " << got.year
                                       << "-" << int(got.month) << "-" << int(got.day) << " " << int(got.hour) << ":"
                                       << int(got.minute) << ":" << int(got.second) << " q" << int(got.quarterHours);
        EXPECT_EQ(got.utcOffsetMinutes(), c.expected.quarterHours * 15);
    }
}
