/*
 * Turns a cue sheet into a range of sectors in the dump file it names, cutting the track to what
 * that file holds and giving null as soon as a step fails.
 */
#include "dos/image_cue_sheet.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "disc/cue_sheet.h"
#include "disc/raw_sectors.h"
#include "dos/image_files.h"

namespace dos {

namespace {

std::optional<std::string> sheetText(const std::filesystem::path& sheet) {
    auto file = openImageFile(sheet);
    // Checked before the buffer is made, so an oversized file costs no memory.
    if (!file || file->size > disc::longestCueSheet) return std::nullopt;
    std::string text(std::size_t(file->size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::pread(file->fd.get(), text.data() + got, text.size() - got, off_t(got));
        // Zero here means the file has shrunk since it was opened; half a sheet is not parsed.
        if (n <= 0) return std::nullopt;
        got += std::size_t(n);
    }
    return text;
}

}  // namespace

std::unique_ptr<disc::DataBlocks> openCueSheet(const std::filesystem::path& sheet) {
    const auto text = sheetText(sheet);
    const auto track = text ? disc::readCueSheet(*text) : std::nullopt;
    if (!track) return nullptr;
    auto bin = openFileBeside(sheet, track->file);
    if (!bin) return nullptr;
    // The track runs to the next one in its file, or to the last whole sector of the file.
    const std::uint64_t sectorSize = disc::layoutOf(track->format).size;
    // With 2352-byte sectors, a file of 5000 bytes gives 2, and the 296 bytes left over are
    // dropped.
    const std::uint64_t end = std::min(track->endSector.value_or(UINT64_MAX), bin->size / sectorSize);
    // Also keeps the subtraction below from wrapping.
    if (track->firstSector >= end) return nullptr;
    const disc::TrackPlace place{track->firstSector * sectorSize, end - track->firstSector, track->format};
    return std::make_unique<disc::RawSectors>(bin->fd.release(), place);
}

}  // namespace dos
