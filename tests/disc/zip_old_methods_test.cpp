// ZIP members packed by PKZIP 1.x's methods, read for their description: written by the
// encoders of the rig, and streams worked out by hand from the format's rules.
#ifdef CDARCHIV_HAVE_LIBARCHIVE

#include <gtest/gtest.h>

#include <string>

#include "disc/archive_members.h"
#include "disc/member_bits.h"
#include "disc/zip_old_methods.h"
#include "dos/io.h"
#include "support/heap_peak.h"
#include "support/old_zip_maker.h"
#include "support/piece_reader.h"
#include "support/rig.h"
#include "support/sample_description.h"

namespace {

namespace fs = std::filesystem;

disc::ArchiveDescription describe(const std::string& zip) {
    rig::PieceReader reader(zip, 777, true);
    return disc::readArchiveDescription(reader);
}

struct Method {
    const char* name;
    std::uint16_t method, flags;
};
const Method kMethods[] = {
    {"shrunk", 1, 0},           {"reduced, factor 1", 2, 0}, {"reduced, factor 2", 3, 0},
    {"reduced, factor 3", 4, 0}, {"reduced, factor 4", 5, 0}, {"imploded, 4 KiB, two trees", 6, 0},
    {"imploded, 8 KiB, two trees", 6, 2}, {"imploded, 4 KiB, three trees", 6, 4}, {"imploded, 8 KiB, three trees", 6, 6},
};

TEST(ZipOldMethods, EveryMethodGivesTheDescriptionByteForByte) {
    for (const std::size_t size : {std::size_t(1), std::size_t(700), std::size_t(64 * 1024)}) {
        const std::string diz = rig::sampleDescription(size);
        for (const Method& m : kMethods) {
            SCOPED_TRACE(std::string(m.name) + ", " + std::to_string(size) + " bytes");
            const std::string zip = rig::makeOldZip({{"README.TXT", "read me", 0, 0}, {"FILE_ID.DIZ", diz, m.method, m.flags}});
            const disc::ArchiveDescription read = describe(zip);
            ASSERT_TRUE(read.text.has_value()) << static_cast<int>(read.gap);
            EXPECT_EQ(*read.text, diz);
        }
    }
}

// A code table that fills: 8,192 codes and more, at 13 bits, never cleared.
TEST(ZipOldMethods, ShrinkGoesOnWithAFullTable) {
    std::string text;
    for (unsigned i = 0; text.size() < 60000; ++i) text += static_cast<char>((i * 2654435761u) >> 24);
    const std::string zip = rig::makeOldZip({{"FILE_ID.DIZ", text, 1, 0}});
    EXPECT_EQ(describe(zip).text, text);
}

// The codes 'A' 'B' 256,2 'C' 257 at 9 bits: the partial clear frees 257 ("AB", a leaf),
// which is used again first, for "BC".
TEST(ZipOldMethods, APartialClearUsesTheFreedCodesFromTheLowest) {
    std::string packed;
    std::uint32_t held = 0;
    int count = 0;
    for (std::uint32_t code : {65u, 66u, 256u, 2u, 67u, 257u}) {
        held |= code << count;
        for (count += 9; count >= 8; count -= 8, held >>= 8) packed += static_cast<char>(held & 0xFF);
    }
    if (count > 0) packed += static_cast<char>(held);
    rig::PieceReader reader(packed, 3, true);
    disc::MemberBytes bytes(reader, 0, packed.size());
    EXPECT_EQ(disc::unshrink(bytes, 5), "ABCBC");
}

TEST(ZipOldMethods, DamageAndWhatIsNotReadAreGaps) {
    const std::string diz = rig::sampleDescription(3000);
    struct Case {
        const char* what;
        Method method;
        std::size_t flip;  // a byte of the packed data changed, counted from its start
        disc::ArchiveGap gap;
    };
    const Case cases[] = {
        {"a shrunk byte changed", {"", 1, 0}, 40, disc::ArchiveGap::Damaged},
        {"a reduced byte changed", {"", 3, 0}, 300, disc::ArchiveGap::Damaged},
        {"an imploded tree changed", {"", 6, 4}, 5, disc::ArchiveGap::Damaged},
        {"an imploded byte changed", {"", 6, 4}, 200, disc::ArchiveGap::Damaged},
        {"encrypted", {"", 6, 1}, std::string::npos, disc::ArchiveGap::Encrypted},
        {"tokenized (method 7)", {"", 7, 0}, std::string::npos, disc::ArchiveGap::UnknownMethod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool known = c.method.method <= 6;
        std::string zip = rig::makeOldZip({{"FILE_ID.DIZ", diz, known ? c.method.method : std::uint16_t(0), c.method.flags}});
        if (!known) zip[8] = zip[zip.find("PK\x01\x02") + 10] = static_cast<char>(c.method.method);
        if (c.flip != std::string::npos) zip[30 + 11 + c.flip] ^= 0x24;
        const disc::ArchiveDescription read = describe(zip);
        EXPECT_FALSE(read.text.has_value());
        EXPECT_EQ(read.gap, c.gap);
    }
    std::string cut = rig::makeOldZip({{"FILE_ID.DIZ", diz, 6, 2}});
    const std::string directory = cut.substr(cut.find("PK\x01\x02"));
    EXPECT_EQ(describe(cut.substr(0, 30 + 11 + 100) + directory).gap, disc::ArchiveGap::Damaged);
}

// Whatever sizes a member claims, decoding it takes the description's bound at most, and
// a claim past the bound is refused before anything is decoded.
TEST(ZipOldMethods, MemoryKeepsToTheBoundWhateverTheArchiveClaims) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        std::string zip = rig::makeOldZip({{"FILE_ID.DIZ", rig::sampleDescription(100), m.method, m.flags}});
        const std::size_t directory = zip.find("PK\x01\x02");
        for (const std::uint32_t claim : {std::uint32_t(disc::kMaxArchiveDescription), 0xFFFFFFF0u}) {
            for (int i = 0; i < 4; ++i) zip[directory + 24 + std::size_t(i)] = static_cast<char>(claim >> (8 * i));
            disc::ArchiveDescription read;
            const auto peak = rig::peakHeapGrowth([&] { read = describe(zip); });
            EXPECT_FALSE(read.text.has_value());
            EXPECT_EQ(read.gap, claim > disc::kMaxArchiveDescription ? disc::ArchiveGap::TooLarge : disc::ArchiveGap::Damaged);
            if (peak) {
                EXPECT_LT(*peak, std::size_t(512 * 1024));
            }
        }
    }
}

}  // namespace

#endif  // CDARCHIV_HAVE_LIBARCHIVE
