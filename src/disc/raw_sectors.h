#pragma once
// A data track stored as sectors in a file: each sector holds its 2048 data bytes at a
// fixed place, alone (MODE1/2048) or inside a raw 2352-byte sector with sync, header and
// error codes (MODE1/2352; MODE2/2352 form 1, which adds a subheader). No other sector
// format is read. A sector the file does not hold whole is a read error.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "disc/data_blocks.h"
#include "disc/dump_files.h"

namespace disc {

enum class SectorFormat { mode1Plain, mode1Raw, mode2Form1Raw };

struct SectorLayout {
    std::uint32_t size;        // bytes per sector in the file
    std::uint32_t dataOffset;  // where its 2048 data bytes start
};
SectorLayout layoutOf(SectorFormat format);

// The format a cue sheet's track mode names ("MODE1/2352", any case); none for every other
// mode (AUDIO, MODE2/2336, CDI/2352, ...).
std::optional<SectorFormat> sectorFormatNamed(std::string_view mode);

// Where a track lies in its file: from byte `start`, at most `sectors` sectors.
struct TrackPlace {
    std::uint64_t start = 0;
    std::uint64_t sectors = 0;
    SectorFormat format = SectorFormat::mode1Plain;
};

class RawSectors : public DataBlocks {
public:
    // Takes over the open file `fd` (a regular file), closed with this reader.
    RawSectors(int fd, const TrackPlace& track);
    ~RawSectors() override;
    RawSectors(const RawSectors&) = delete;
    RawSectors& operator=(const RawSectors&) = delete;

    bool read(std::uint32_t block, std::uint32_t count, char* buffer) const override;
    bool readBytes(std::uint64_t at, std::size_t n, char* buffer) const override;
    std::optional<HostBytes> hostBytes(std::uint64_t at, std::uint64_t n) const override;

private:
    bool readFile(std::uint64_t at, std::size_t n, char* buffer) const;

    int fd_;
    TrackPlace track_;
    SectorLayout layout_;
};

// A plain image file of 2048-byte sectors (an ISO 9660 image); null when it cannot be opened.
std::unique_ptr<DataBlocks> openIsoImage(const std::filesystem::path& image, const DumpFiles& files);

}  // namespace disc
