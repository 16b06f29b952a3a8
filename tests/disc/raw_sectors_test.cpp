// The data blocks of a track in each sector format: the same bytes, and a read error for
// every block the file does not hold whole.
#include "disc/raw_sectors.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/disc_dumps.h"
#include "support/rig.h"

namespace {

std::string blocks(std::size_t count) {
    std::string data;
    for (std::size_t b = 0; b < count; ++b) data += std::string(2048, char('A' + b % 26));
    return data;
}

TEST(RawSectors, EachFormatGivesTheDataBlocksAndNothingBeyond) {
    rig::TempDir temp;
    const std::string data = blocks(40);
    struct Case {
        rig::Sectors sectors;
        disc::SectorFormat format;
    };
    for (const Case c : {Case{rig::Sectors::plain, disc::SectorFormat::mode1Plain}, Case{rig::Sectors::mode1Raw, disc::SectorFormat::mode1Raw},
                         Case{rig::Sectors::mode2Form1Raw, disc::SectorFormat::mode2Form1Raw}}) {
        SCOPED_TRACE(int(c.format));
        const std::string file = rig::rawSectors(data, c.sectors);
        const auto size = disc::layoutOf(c.format).size;
        // The file ends 100 bytes into sector 36, and the track claims 40 sectors from sector 1.
        rig::writeFile(temp.path() / "cd.bin", file.substr(0, 36 * size + 100));
        const disc::RawSectors track(::open((temp.path() / "cd.bin").c_str(), O_RDONLY | O_CLOEXEC), {size, 40, c.format});
        std::string read(35 * 2048, '\0');
        ASSERT_TRUE(track.read(0, 35, read.data()));
        EXPECT_EQ(read, data.substr(2048, 35 * 2048));
        ASSERT_TRUE(track.readBytes(3000, 5000, read.data()));
        EXPECT_EQ(read.substr(0, 5000), data.substr(2048 + 3000, 5000));
        EXPECT_FALSE(track.read(34, 2, read.data()));   // sector 36 is not whole
        EXPECT_FALSE(track.read(40, 1, read.data()));   // past the track
        EXPECT_FALSE(track.readBytes(35 * 2048 + 90, 20, read.data()));  // past what the file holds
    }
}

TEST(RawSectors, TrackModesByName) {
    EXPECT_EQ(disc::sectorFormatNamed("mode1/2048"), disc::SectorFormat::mode1Plain);
    EXPECT_EQ(disc::sectorFormatNamed("MODE1/2352"), disc::SectorFormat::mode1Raw);
    EXPECT_EQ(disc::sectorFormatNamed("MODE2/2352"), disc::SectorFormat::mode2Form1Raw);
    for (const char* refused : {"MODE2/2336", "AUDIO", "CDG", "CDI/2352", "MODE2/2048", ""}) EXPECT_FALSE(disc::sectorFormatNamed(refused)) << refused;
}

}  // namespace
