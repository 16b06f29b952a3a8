// A RAR archive of the versions 1.5 to 4 is read through libarchive only when each member it
// could take for the description is stored: its one decoder for packed members may switch
// to a PPMd model of a size the data chooses, up to 256 MiB, at any block. No tool of the
// system writes RAR archives, so the tests write them block by block.
#include "disc/rar_headers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/archive_members.h"
#include "support/archive_maker.h"
#include "support/heap_peak.h"
#include "support/piece_reader.h"
#include "support/rig.h"

namespace {

using disc::RarDescriptionPacking;

std::uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            t[i] = crc;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i));
    return out;
}

// A block: its CRC (the low half of the CRC-32 of all after it), type, flags, size, rest.
std::string block(std::uint8_t type, std::uint16_t flags, const std::string& rest) {
    const std::string body = std::string(1, char(type)) + le(flags, 2) + le(7 + rest.size(), 2) + rest;
    return le(crc32(body) & 0xFFFF, 2) + body;
}

const std::string kMark = std::string("Rar!\x1A\x07\x00", 7);
const std::string kArchiveBlock = block(0x73, 0, std::string(6, '\0'));
const std::string kEndBlock = block(0x7B, 0x4000, "");

constexpr std::uint8_t kStore = 0x30, kNormal = 0x33, kBest = 0x35;

struct Member {
    std::string name;
    std::string data;        // as packed
    std::uint8_t method = kStore;
    std::uint8_t version = 29;  // RAR 2.9 and later
    std::uint32_t unpackedSize = 0;
    std::uint16_t flags = 0;
    std::uint8_t type = 0x74;
};

std::string fileBlock(const Member& m) {
    const std::uint32_t unpacked = m.method == kStore ? std::uint32_t(m.data.size()) : m.unpackedSize;
    const std::string fields = le(m.data.size(), 4) + le(unpacked, 4) + '\0' + le(crc32(m.data), 4) + le(0x2A210000, 4) +
                               char(m.version) + char(m.method) + le(m.name.size(), 2) + le(0x20, 4);
    return block(m.type, std::uint16_t(0x8000 | m.flags), fields + m.name) + m.data;
}

std::string rar(const std::vector<Member>& members, const std::string& tail = kEndBlock) {
    std::string archive = kMark + kArchiveBlock;
    for (const Member& m : members) archive += fileBlock(m);
    return archive + tail;
}

const std::string kDiz = "Ein Spiel mit Beschreibung\r\n";

// The first block of a RAR 3 stream as PPMd: the PPM bit, the flags (the memory follows; the
// highest order), 255 for a model of 256 MiB; then the range coder's bytes.
std::string ppmdAsking256MiB(std::size_t size) { return "\xBF\xFF" + rig::incompressibleBytes(size); }

// An LZ first block: the PPM bit clear, then bit lengths of its tables.
std::string lzBlock() { return "\x12\x34" + rig::incompressibleBytes(300); }

// "X", then the name in its Unicode form: high byte 0, flag bytes of four plain characters.
const std::string kUnicodeDizName = std::string("X\0\0\0FILE\0_ID.\0DIZ", 17);

RarDescriptionPacking packingOf(const std::string& bytes) {
    rig::PieceReader reader(bytes, 1000, true);
    return disc::rarDescriptionPacking(reader);
}

TEST(RarHeaders, APackedMemberThatMayBeTheDescriptionIsTold) {
    const Member ppmd{"FILE_ID.DIZ", ppmdAsking256MiB(2000), kBest, 29, 60000};
    const Member lz{"FILE_ID.DIZ", lzBlock(), kNormal, 29, 60000};
    struct Case {
        const char* what;
        std::string archive;
        RarDescriptionPacking packing;
    };
    const Member bigComment{"CMT", std::string(disc::kMaxHeldServiceData + 1, 'c'), kStore, 29, 0, 0, 0x7A};
    const std::string selfExtractor = "MZ" + std::string(0x10000 - 2, '\0') + rar({ppmd});
    const Case cases[] = {
        {"stored", rar({{"FILE_ID.DIZ", kDiz}}), RarDescriptionPacking::Stored},
        {"stored, a packed other member", rar({{"GAME.EXE", lzBlock(), kNormal, 29, 9000}, {"FILE_ID.DIZ", kDiz}}),
         RarDescriptionPacking::Stored},
        {"PPMd first", rar({ppmd}), RarDescriptionPacking::Packed},
        {"LZ first, which may switch to PPMd later", rar({lz}), RarDescriptionPacking::Packed},
        // libarchive's one decoder reads the packed data of every version as RAR 3's
        {"packed by RAR 2.0", rar({{"FILE_ID.DIZ", ppmdAsking256MiB(100), kNormal, 20, 5000}}), RarDescriptionPacking::Packed},
        {"packed by RAR 1.5", rar({{"file_id.diz", lzBlock(), kNormal, 15, 5000}}), RarDescriptionPacking::Packed},
        {"a packed DESC.SDI", rar({{"DESC.SDI", lzBlock(), kNormal, 29, 500}}), RarDescriptionPacking::Packed},
        {"under ./", rar({{".\\FILE_ID.DIZ", lzBlock(), kNormal, 29, 500}}), RarDescriptionPacking::Packed},
        {"its name in Unicode", rar({{kUnicodeDizName, lzBlock(), kNormal, 29, 500, 0x0200}}), RarDescriptionPacking::Packed},
        {"behind the end block", rar({{"A.TXT", kDiz}}, kEndBlock + fileBlock(ppmd)), RarDescriptionPacking::Packed},
        {"in a service block", rar({{"FILE_ID.DIZ", lzBlock(), kNormal, 29, 500, 0, 0x7A}}), RarDescriptionPacking::Packed},
        {"in a self-extractor", selfExtractor, RarDescriptionPacking::Packed},
        {"packed, behind a stored FILE_ID.DIZ", rar({{"FILE_ID.DIZ", kDiz}, {"DESC.SDI", lzBlock(), kNormal, 29, 500}}),
         RarDescriptionPacking::Stored},
        // libarchive holds a service block whole while it passes it
        {"behind a large service block", rar({bigComment, {"FILE_ID.DIZ", kDiz}}), RarDescriptionPacking::HeldWhole},
        {"a large service block, no description", rar({bigComment, {"A.TXT", kDiz}}), RarDescriptionPacking::Bare},
        {"before a large service block", rar({{"FILE_ID.DIZ", kDiz}, bigComment}), RarDescriptionPacking::Stored},
        {"in a folder", rar({{"DOC\\FILE_ID.DIZ", lzBlock(), kNormal, 29, 500}}), RarDescriptionPacking::NotRar},
        {"no RAR", "PK\x03\x04" + rig::incompressibleBytes(100), RarDescriptionPacking::NotRar},
        {"cut in its first header", rar({ppmd}).substr(0, 30), RarDescriptionPacking::NotRar},
    };
    for (const Case& c : cases) EXPECT_EQ(packingOf(c.archive), c.packing) << c.what;
}

class RarDescription : public ::testing::Test {
protected:
    disc::ArchiveDescription describe(const std::string& bytes, bool seekable = true) {
        rig::PieceReader reader(bytes, 4096, seekable);
        return disc::readArchiveDescription(reader);
    }
};

TEST_F(RarDescription, AStoredDescriptionIsReadAsStored) {
    if (!disc::archivesReadable()) GTEST_SKIP() << "libarchive is not installed";
    const std::string archive = rar({{"README.TXT", "Lies mich\r\n"}, {"FILE_ID.DIZ", kDiz}});
    EXPECT_EQ(describe(archive).text, kDiz);
    // libarchive takes the Unicode form of the name, as the walk does
    EXPECT_EQ(describe(rar({{kUnicodeDizName, kDiz, kStore, 29, 0, 0x0200}})).text, kDiz);
    // The headers are walked first, which takes a stream that seeks.
    EXPECT_EQ(describe(archive, false).text, std::nullopt);
}

TEST_F(RarDescription, WhatWouldTakeTooMuchMemoryIsNotRead) {
    if (!disc::archivesReadable()) GTEST_SKIP() << "libarchive is not installed";
    const std::string bigComment(16 << 20, 'c');
    struct Case {
        const char* what;
        std::string archive;
        disc::ArchiveGap gap;
    };
    const Case cases[] = {
        {"a PPMd model of 256 MiB", rar({{"FILE_ID.DIZ", ppmdAsking256MiB(256 * 1024), kBest, 29, 60000}}), disc::ArchiveGap::TooLarge},
        {"behind a comment of 16 MiB", rar({{"CMT", bigComment, kStore, 29, 0, 0, 0x7A}, {"FILE_ID.DIZ", kDiz}}),
         disc::ArchiveGap::TooLarge},
        {"no description, a comment of 16 MiB", rar({{"CMT", bigComment, kStore, 29, 0, 0, 0x7A}}), disc::ArchiveGap::None},
    };
    for (const Case& c : cases) {
        rig::PieceReader reader(c.archive, 4096, true);
        disc::ArchiveDescription description;
        const auto heap = rig::peakHeapGrowth([&] { description = disc::readArchiveDescription(reader); });
        EXPECT_EQ(description.text, std::nullopt) << c.what;
        EXPECT_EQ(description.gap, c.gap) << c.what;
        if (heap) {
            EXPECT_LT(*heap, 1u << 20) << c.what << ": held while refusing";
        }
    }
}

}  // namespace
