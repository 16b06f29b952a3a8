#pragma once
// What a mapped path that is no directory holds, from one table: the device of an optical
// drive, a cue sheet with its BIN file, a Nero image, or else an ISO 9660 image file; and
// how the data blocks of each kind are opened.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "disc/data_blocks.h"

namespace dos {

struct ImageKind {
    bool device;                 // a block device, else a regular file
    std::string_view extension;  // of the file's name, case-blind; empty for any
    // Null when the path holds no disc of this kind that can be read.
    std::unique_ptr<disc::DataBlocks> (*open)(const std::filesystem::path&);
};

// The kind of disc at `path` (whose status is `st`); null for anything else.
const ImageKind* imageKindOf(const std::filesystem::path& path, const struct stat& st);
// The same, looked up at `path` (a link followed: it is the user's mapping).
const ImageKind* imageKindOf(const std::filesystem::path& path);

}  // namespace dos
