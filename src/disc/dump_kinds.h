#pragma once
// What a mapped path that is no directory holds, from one table: the device of an optical
// drive, a cue sheet with its BIN file, a Nero image, or else an ISO 9660 image file. Each
// kind's opener lives beside its parser; a new kind of dump is its parser's file and one
// row here, and the fuzz target reaches it through the same table.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "disc/data_blocks.h"
#include "disc/dump_files.h"

namespace disc {

struct DumpKind {
    bool device;                 // a block device, else a regular file
    std::string_view extension;  // of the file's name, case-blind; empty for any
    bool namesFilesBeside;       // its text names the files that hold the disc (a cue sheet)
    // Null when the path holds no disc of this kind that can be read.
    std::unique_ptr<DataBlocks> (*open)(const std::filesystem::path& dump, const DumpFiles& files);
};

// In the order they are tried: the first row that fits is the kind.
std::span<const DumpKind> dumpKinds();

// The kind of disc at `path` (whose status is `st`); null for anything else.
const DumpKind* dumpKindOf(const std::filesystem::path& path, const struct stat& st);
// The same, looked up at `path` (a link followed: it is the user's mapping).
const DumpKind* dumpKindOf(const std::filesystem::path& path);

}  // namespace disc
