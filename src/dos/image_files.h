#pragma once
// The host files a disc dump is made of, opened by the drive rules: regular files only,
// opened without blocking (a FIFO or device never hangs the program) and checked once open.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "dos/host_directory.h"

namespace dos {

struct ImageFile {
    OwnedFd fd;
    std::uint64_t size = 0;
};

// The mapped file itself (the user's mapping, so a link to it is followed).
std::optional<ImageFile> openImageFile(const std::filesystem::path& file);

// A file that a cue sheet names, beside the sheet: its exact name, else the entry that
// name means case-blind (GAME.BIN for game.bin); never a link, a path or anything but a
// regular file.
std::optional<ImageFile> openFileBeside(const std::filesystem::path& sheet, std::string_view name);

}  // namespace dos
