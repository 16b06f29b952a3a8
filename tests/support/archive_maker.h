#pragma once
// Archives made in a test with libarchive's writer (builds with libarchive only).

#include <string>
#include <string_view>
#include <vector>

namespace rig {

struct ArchiveMember {
    std::string name;
    std::string bytes;
};

// The bytes of an archive holding the members in order; `format` is a libarchive writer
// name ("zip", "7zip"), `options` its options ("zip:compression=store").
std::string makeArchive(const std::vector<ArchiveMember>& members, std::string_view format = "zip",
                        std::string_view options = "");

// Bytes that no compressor makes smaller.
std::string incompressibleBytes(std::size_t n);

}  // namespace rig
