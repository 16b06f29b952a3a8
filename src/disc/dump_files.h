#pragma once
// The host files a disc dump is made of, as the drive that maps the dump may reach them. A
// dump's opener parses and reads them; which files may be opened, and how, is the drive
// rules' choice, handed in from above.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "disc/owned_fd.h"

namespace disc {

struct DumpFile {
    OwnedFd fd;
    std::uint64_t size = 0;
};

class DumpFiles {
public:
    virtual ~DumpFiles() = default;
    // The mapped file itself.
    virtual std::optional<DumpFile> mapped(const std::filesystem::path& file) const = 0;
    // A file that the dump at `dump` names, beside it (a cue sheet's BIN file).
    virtual std::optional<DumpFile> beside(const std::filesystem::path& dump, std::string_view name) const = 0;
};

}  // namespace disc
