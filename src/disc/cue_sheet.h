#pragma once
// The text of a cue sheet, read by a bounded parser of our own: which file holds the disc's
// first track, in which sector format, and which of its sectors belong to it. Only a first
// track in MODE1/2048, MODE1/2352 or MODE2/2352 (form 1) stored in a BINARY file is a disc
// that can be read; any other sheet, or one that does not keep to the format, is refused.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "disc/data_blocks.h"
#include "disc/dump_files.h"
#include "disc/raw_sectors.h"

namespace disc {

// A longer text is no cue sheet (99 tracks with every kind of line take a few KiB).
inline constexpr std::size_t longestCueSheet = 64 * 1024;

struct CueDataTrack {
    std::string file;                       // the FILE name as written in the sheet
    SectorFormat format = SectorFormat::mode1Plain;
    std::uint64_t firstSector = 0;          // its INDEX 01, in sectors from the file's start
    std::optional<std::uint64_t> endSector; // where the next track in the same file starts
};

std::optional<CueDataTrack> readCueSheet(std::string_view text);

// The first data track of the sheet at `sheet`, read from the BIN file it names beside it;
// null when the sheet or its file cannot be read.
std::unique_ptr<DataBlocks> openCueSheet(const std::filesystem::path& sheet, const DumpFiles& files);

}  // namespace disc
