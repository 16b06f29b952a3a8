#pragma once
// ZIP files with members packed as PKZIP 1.x packed them (Shrink, Reduce, Implode), which
// no tool of today writes: plain encoders of our own, each writing valid streams of its
// method, and the ZIP container around them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rig {

std::string shrink(std::string_view data);
// `factor` 1 to 4 (methods 2 to 5).
std::string reduce(std::string_view data, int factor);
// `flags` bit 1: the 8 KiB dictionary; bit 2: a literal tree.
std::string implode(std::string_view data, std::uint16_t flags);

struct PackedMember {
    std::string name;
    std::string data;           // unpacked
    std::uint16_t method = 0;   // 0 stored, 1 shrunk, 2 to 5 reduced, 6 imploded
    std::uint16_t flags = 0;
};

// The ZIP file: each member packed by its method, then the central directory.
std::string makeOldZip(const std::vector<PackedMember>& members);

}  // namespace rig
