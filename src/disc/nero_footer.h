#pragma once
// The footer of a Nero image, read by a bounded parser of our own: the image ends in
// "NER5" and a 64-bit offset (or, older, "NERO" and a 32-bit one) of a chain of chunks
// up to "END!", every one of which must lie whole within the file. The first track comes
// from the disc-at-once chunk ("DAOX", "DAOI") or the track-at-once one ("ETN2", "ETNF");
// it must hold 2048-byte data sectors or raw mode 1 or mode 2 form 1 sectors. Every other
// chunk (CD text, sessions, media type, ...) is skipped unread, whatever its size.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "disc/data_blocks.h"
#include "disc/dump_files.h"
#include "disc/raw_sectors.h"

namespace disc {

// Fills `buffer` with `n` bytes from byte `at` of the image; false when it cannot.
using ImageBytes = std::function<bool(std::uint64_t at, std::size_t n, unsigned char* buffer)>;

// Where the first track lies in an image of `size` bytes. Its sectors end at the chunks
// at the latest: those that a damaged footer claims beyond are read errors.
std::optional<TrackPlace> readNeroFooter(const ImageBytes& bytes, std::uint64_t size);

// The first track of the Nero image at `image`; null when it cannot be read.
std::unique_ptr<DataBlocks> openNeroImage(const std::filesystem::path& image, const DumpFiles& files);

}  // namespace disc
