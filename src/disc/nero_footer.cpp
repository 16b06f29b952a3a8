#include "disc/nero_footer.h"

#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace disc {

namespace {

constexpr int mostChunks = 256;
// The track chunks hold a few dozen bytes per track, at most 99 tracks.
constexpr std::uint32_t longestTrackChunk = 16 * 1024;

std::uint64_t bigEndian(const unsigned char* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

struct Footer {
    std::uint64_t firstChunk, chunksEnd;
};

std::optional<Footer> footerOf(const ImageBytes& bytes, std::uint64_t size) {
    unsigned char tail[12];
    if (size < sizeof tail || !bytes(size - sizeof tail, sizeof tail, tail)) return std::nullopt;
    Footer footer{};
    if (std::memcmp(tail, "NER5", 4) == 0)
        footer = {bigEndian(tail + 4, 8), size - 12};
    else if (std::memcmp(tail + 4, "NERO", 4) == 0)
        footer = {bigEndian(tail + 8, 4), size - 8};
    else
        return std::nullopt;
    if (footer.firstChunk >= footer.chunksEnd) return std::nullopt;
    return footer;
}

// The sector format of a track mode, with the sector size it comes with: 0 mode 1 and 2
// mode 2 form 1, both as their 2048 data bytes; 5 raw mode 1; 6 raw mode 2 form 1.
std::optional<SectorFormat> formatOf(unsigned mode, std::uint64_t sectorSize) {
    if ((mode == 0 || mode == 2) && sectorSize == 2048) return SectorFormat::mode1Plain;
    if (mode == 5 && sectorSize == 2352) return SectorFormat::mode1Raw;
    if (mode == 6 && sectorSize == 2352) return SectorFormat::mode2Form1Raw;
    return std::nullopt;
}

std::optional<TrackPlace> placeOf(unsigned mode, std::uint64_t sectorSize, std::uint64_t start, std::uint64_t end) {
    const auto format = formatOf(mode, sectorSize);
    if (!format || end < start) return std::nullopt;
    return TrackPlace{start, (end - start) / sectorSize, *format};
}

// Disc at once: a 22-byte head, then per track its ISRC (12 bytes), sector size (2),
// mode (1, then 3 unused) and the offsets of index 0, index 1 and the track's end (4 bytes
// each in "DAOI", 8 in "DAOX").
std::optional<TrackPlace> discAtOnceTrack(const std::vector<unsigned char>& body, int offsetBytes) {
    constexpr std::size_t head = 22, offsetsAt = 18;
    if (body.size() < head + offsetsAt + 3 * std::size_t(offsetBytes)) return std::nullopt;
    const unsigned char* track = body.data() + head;
    const std::uint64_t index1 = bigEndian(track + offsetsAt + offsetBytes, offsetBytes);
    const std::uint64_t end = bigEndian(track + offsetsAt + 2 * offsetBytes, offsetBytes);
    return placeOf(track[14], bigEndian(track + 12, 2), index1, end);
}

// Track at once: per track its offset and length (4 bytes each in "ETNF", 8 in "ETN2"),
// then its mode (4).
std::optional<TrackPlace> trackAtOnceTrack(const std::vector<unsigned char>& body, int offsetBytes) {
    if (body.size() < 2 * std::size_t(offsetBytes) + 4) return std::nullopt;
    const std::uint64_t start = bigEndian(body.data(), offsetBytes);
    const std::uint64_t length = bigEndian(body.data() + offsetBytes, offsetBytes);
    const auto mode = unsigned(bigEndian(body.data() + 2 * offsetBytes, 4));
    const std::uint64_t sectorSize = mode == 5 || mode == 6 ? 2352 : 2048;
    if (length > UINT64_MAX - start) return std::nullopt;
    return placeOf(mode, sectorSize, start, start + length);
}

struct TrackChunk {
    std::string_view id;
    std::optional<TrackPlace> (*read)(const std::vector<unsigned char>&, int);
    int offsetBytes;
};
constexpr TrackChunk trackChunks[] = {
    {"DAOX", discAtOnceTrack, 8},
    {"DAOI", discAtOnceTrack, 4},
    {"ETN2", trackAtOnceTrack, 8},
    {"ETNF", trackAtOnceTrack, 4},
};

const TrackChunk* trackChunkNamed(const unsigned char* id) {
    for (const auto& chunk : trackChunks)
        if (std::memcmp(id, chunk.id.data(), 4) == 0) return &chunk;
    return nullptr;
}

}  // namespace

std::optional<TrackPlace> readNeroFooter(const ImageBytes& bytes, std::uint64_t size) {
    const auto footer = footerOf(bytes, size);
    if (!footer) return std::nullopt;
    std::optional<TrackPlace> track;
    std::uint64_t at = footer->firstChunk;
    for (int chunks = 0;; ++chunks) {
        unsigned char head[8];
        if (chunks == mostChunks || footer->chunksEnd - at < sizeof head || !bytes(at, sizeof head, head)) return std::nullopt;
        if (std::memcmp(head, "END!", 4) == 0) break;
        const std::uint64_t length = bigEndian(head + 4, 4);
        at += sizeof head;
        if (length > footer->chunksEnd - at) return std::nullopt;
        const TrackChunk* kind = trackChunkNamed(head);
        if (kind && !track) {
            if (length == 0 || length > longestTrackChunk) return std::nullopt;
            std::vector<unsigned char> body(length);
            if (!bytes(at, body.size(), body.data())) return std::nullopt;
            track = kind->read(body, kind->offsetBytes);
            if (!track) return std::nullopt;
        }
        at += length;
    }
    if (!track || track->start >= footer->firstChunk) return std::nullopt;
    // The sectors end where the chunks begin.
    const std::uint64_t room = (footer->firstChunk - track->start) / layoutOf(track->format).size;
    if (track->sectors > room) track->sectors = room;
    return track;
}


std::unique_ptr<DataBlocks> openNeroImage(const std::filesystem::path& image, const DumpFiles& files) {
    auto file = files.mapped(image);
    if (!file) return nullptr;
    const int fd = file->fd.get();
    const auto track = readNeroFooter(
        [fd](std::uint64_t at, std::size_t n, unsigned char* buffer) {
            return at <= std::uint64_t(INT64_MAX) - n && ::pread(fd, buffer, n, off_t(at)) == ssize_t(n);
        },
        file->size);
    if (!track) return nullptr;
    return std::make_unique<RawSectors>(file->fd.release(), *track);
}

}  // namespace disc
