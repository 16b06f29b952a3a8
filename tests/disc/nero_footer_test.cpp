// Nero footers as the burning program writes them, and damaged ones: where the first track
// lies, or a refusal; no chunk is trusted beyond the file.
#include "disc/nero_footer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/disc_dumps.h"

namespace {

// Plays the file from memory: the reader gets a callback for reading at an offset and the total
// size. The callback holds the image by reference, which is enough because it is used only during
// this call.
std::optional<disc::TrackPlace> footerOf(const std::string& image) {
    return disc::readNeroFooter(
        [&image](std::uint64_t at, std::size_t n, unsigned char* buffer) {
            // Compares n with what is left instead of adding at + n, since a damaged footer can
            // name an offset near 2^64 where the sum would wrap round to a small number.
            if (at > image.size() || n > image.size() - at) return false;
            std::memcpy(buffer, image.data() + at, n);
            return true;
        },
        image.size());
}

// These 20480 bytes are 0x5000, the chunk offset that the hand-written NER5 footers further down
// spell as \x50\0 at their end.
const std::string tenBlocks(10 * 2048, 'd');

// An old "NERO" footer with a track-at-once chunk ("ETNF").
std::string oldNeroImage(unsigned mode, std::size_t sectorSize) {
    std::string image(10 * sectorSize, 'd');
    std::string track;
    // The track entry is 20 bytes: start, length in bytes and mode as four-byte big-endian
    // numbers, then eight zero bytes.
    rig::appendBigEndian(track, 0, 4);
    rig::appendBigEndian(track, 10 * sectorSize, 4);
    rig::appendBigEndian(track, mode, 4);
    track += std::string(8, '\0');
    // Taken before the chunks are appended, because the footer after "NERO" must name the place
    // where the chain begins. This old form stores it in four bytes, NER5 in eight.
    const std::size_t chunksAt = image.size();
    image += rig::neroChunk("ETNF", track) + rig::neroChunk("END!", "") + "NERO";
    rig::appendBigEndian(image, chunksAt, 4);
    return image;
}

TEST(NeroFooter, FindsTheFirstTrackInEachFormat) {
    using disc::SectorFormat;
    struct Case {
        std::string what, image;
        SectorFormat format;
    };
    // In the ETNF cases the mode number and the sector size belong together: mode 0 goes with 2048
    // bytes, mode 6 with 2352.
    const std::vector<Case> cases = {
        {"DAOX plain", rig::neroImage(tenBlocks, {}), SectorFormat::mode1Plain},
        {"DAOX mode 1 raw", rig::neroImage(tenBlocks, {}, rig::Sectors::mode1Raw), SectorFormat::mode1Raw},
        {"DAOX mode 2 raw", rig::neroImage(tenBlocks, {}, rig::Sectors::mode2Form1Raw), SectorFormat::mode2Form1Raw},
        {"DAOX behind 5000 bytes of CD text", rig::neroImage(tenBlocks, {rig::neroChunk("CDTX", std::string(5000, 't'))}),
         SectorFormat::mode1Plain},
        {"ETNF mode 1", oldNeroImage(0, 2048), SectorFormat::mode1Plain},
        {"ETNF mode 2 raw", oldNeroImage(6, 2352), SectorFormat::mode2Form1Raw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto track = footerOf(c.image);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->start, 0u);
        EXPECT_EQ(track->sectors, 10u);
        EXPECT_EQ(track->format, c.format);
    }
}

// A footer that claims more sectors than lie before its chunks: only those that do count.
TEST(NeroFooter, ATrackEndsWhereTheChunksBegin) {
    // The footer claims 1000 sectors, but only 10 * 2048 bytes lie before the first chunk, so 10
    // are left.
    const auto track = footerOf(rig::neroImage(tenBlocks, {}, rig::Sectors::plain, 1000));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->sectors, 10u);
}

TEST(NeroFooter, DamagedFootersAreRefused) {
    const std::string good = rig::neroImage(tenBlocks, {});
    const std::size_t chunks = tenBlocks.size();
    std::string longChunk = good, noEnd = good, farOffset = good, mode2336 = good;
    // A chunk has a four-byte name and a four-byte big-endian length, so +7 is the lowest byte of
    // the length.
    longChunk[chunks + 7] = '\x7f';                              // DAOX longer than the file
    noEnd.replace(noEnd.find("END!"), 4, "ENDE");                // no end of the chain
    // The last byte of the file is the lowest of the offset: 0x5000 becomes 0x507f, 127 bytes
    // further on.
    farOffset[farOffset.size() - 1] = '\x7f';                    // chunks beyond the footer
    // Past the chunk's 8-byte head and the 22 bytes before the first track entry, bytes 12 and 13
    // of that entry hold the sector size, 0x0920 = 2336, and byte 14 the mode.
    mode2336[chunks + 8 + 22 + 12] = 0x09, mode2336[chunks + 8 + 22 + 13] = 0x20, mode2336[chunks + 8 + 22 + 14] = 3;
    struct Case {
        std::string what, image;
    };
    const std::vector<Case> cases = {
        {"no footer", tenBlocks},
        {"empty", ""},
        {"chunk longer than the file", longChunk},
        {"no END!", noEnd},
        {"offset beyond the file", farOffset},
        {"mode 2 of 2336 bytes", mode2336},
        {"empty track chunk", tenBlocks + rig::neroChunk("DAOX", "") + rig::neroChunk("END!", "") + "NER5" +
                                  std::string("\0\0\0\0\0\0\x50\0", 8)},
        {"CD text only", tenBlocks + rig::neroChunk("CDTX", std::string(5000, 't')) + rig::neroChunk("END!", "") + "NER5" +
                             std::string("\0\0\0\0\0\0\x50\0", 8)},
        {"endless chain", tenBlocks + [] {
             std::string chain;
             // Every SINF chunk is well formed and the chain does have its END!, but no link in it
             // describes a track.
             for (int i = 0; i < 300; ++i) chain += rig::neroChunk("SINF", "1234");
             return chain + rig::neroChunk("END!", "") + "NER5" + std::string("\0\0\0\0\0\0\x50\0", 8);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(footerOf(c.image));
    }
}

}  // namespace
