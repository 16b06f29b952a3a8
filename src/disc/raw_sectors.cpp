#include "disc/raw_sectors.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

namespace disc {

namespace {

constexpr std::uint32_t rawSectorSize = 2352;

bool equalCaseBlind(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

SectorLayout layoutOf(SectorFormat format) {
    switch (format) {
    case SectorFormat::mode1Plain: return {dataBlockSize, 0};
    case SectorFormat::mode1Raw: return {rawSectorSize, 16};       // sync 12, header 4
    case SectorFormat::mode2Form1Raw: return {rawSectorSize, 24};  // sync 12, header 4, subheader 8
    }
    return {dataBlockSize, 0};
}

std::optional<SectorFormat> sectorFormatNamed(std::string_view mode) {
    struct Named {
        std::string_view name;
        SectorFormat format;
    };
    static constexpr Named formats[] = {
        {"MODE1/2048", SectorFormat::mode1Plain},
        {"MODE1/2352", SectorFormat::mode1Raw},
        {"MODE2/2352", SectorFormat::mode2Form1Raw},
    };
    for (const auto& f : formats)
        if (equalCaseBlind(mode, f.name)) return f.format;
    return std::nullopt;
}

// A volume addresses at most 2^32 blocks, and no file lies beyond the largest offset.
RawSectors::RawSectors(int fd, const TrackPlace& track) : fd_(fd), track_(track), layout_(layoutOf(track.format)) {
    track_.sectors = std::min<std::uint64_t>(track_.sectors, std::uint64_t(UINT32_MAX) + 1);
    if (track_.start > std::uint64_t(std::numeric_limits<off_t>::max())) track_.sectors = 0;
}

RawSectors::~RawSectors() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawSectors::readFile(std::uint64_t at, std::size_t n, char* buffer) const {
    if (at > std::uint64_t(std::numeric_limits<off_t>::max()) - n) return false;
    auto from = off_t(at);
    while (n > 0) {
        const ssize_t got = ::pread(fd_, buffer, n, from);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // the file ends before: never filled in with zeros
        buffer += got, from += got, n -= std::size_t(got);
    }
    return true;
}

bool RawSectors::read(std::uint32_t block, std::uint32_t count, char* buffer) const {
    if (std::uint64_t(block) + count > track_.sectors) return false;
    const std::uint64_t first = track_.start + std::uint64_t(block) * layout_.size;
    if (layout_.size == dataBlockSize) return readFile(first, std::size_t(count) * dataBlockSize, buffer);
    // Raw sectors come in runs through a buffer of their own; each gives its data bytes.
    constexpr std::uint32_t sectorsPerRead = 32;
    std::unique_ptr<char[]> raw(new char[std::size_t(sectorsPerRead) * layout_.size]);
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t part = std::min(count - done, sectorsPerRead);
        if (!readFile(first + std::uint64_t(done) * layout_.size, std::size_t(part) * layout_.size, raw.get())) return false;
        for (std::uint32_t s = 0; s < part; ++s)
            std::memcpy(buffer + std::size_t(done + s) * dataBlockSize, raw.get() + std::size_t(s) * layout_.size + layout_.dataOffset,
                        dataBlockSize);
        done += part;
    }
    return true;
}

// Plain sectors are read byte for byte, so the end of a file that stops within its last
// block still reads.
bool RawSectors::readBytes(std::uint64_t at, std::size_t n, char* buffer) const {
    if (layout_.size != dataBlockSize) return DataBlocks::readBytes(at, n, buffer);
    const std::uint64_t limit = track_.sectors * dataBlockSize;
    if (at > limit || n > limit - at) return false;
    return readFile(track_.start + at, n, buffer);
}

std::optional<HostBytes> RawSectors::hostBytes(std::uint64_t at, std::uint64_t n) const {
    const std::uint64_t limit = track_.sectors * dataBlockSize;
    if (layout_.size != dataBlockSize || at > limit || n > limit - at) return std::nullopt;
    return HostBytes{fd_, track_.start + at};
}

std::unique_ptr<DataBlocks> openIsoImage(const std::filesystem::path& image, const DumpFiles& files) {
    auto file = files.mapped(image);
    if (!file) return nullptr;
    const std::uint64_t blocks = (file->size + dataBlockSize - 1) / dataBlockSize;
    return std::make_unique<RawSectors>(file->fd.release(), TrackPlace{0, blocks, SectorFormat::mode1Plain});
}

}  // namespace disc
