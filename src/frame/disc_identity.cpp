#include "frame/disc_identity.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "disc/data_blocks.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "disc/dump_kinds.h"
#include "dos/image_files.h"

namespace fs = std::filesystem;

namespace frame {

namespace {

constexpr std::uint32_t kBlockSize = 2048;
constexpr std::uint32_t kFirstDescriptor = 16;
constexpr std::uint32_t kMostDescriptors = 32;  // more are no disc of this world
constexpr std::string_view kDirectory = "directory";

// FNV-1a, 64 bits.
class Hash {
public:
    void add(const char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) value_ = (value_ ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ULL;
    }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// The label as the record's line may hold it.
std::string printableLabel(std::string_view field) {
    std::string label = dos::trimRight(field);
    for (char& ch : label)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) ch = '?';
    return label;
}

bool isDescriptor(const std::array<char, kBlockSize>& block) { return std::string_view(block.data() + 1, 5) == "CD001"; }

// The volume descriptors up to their terminator, else the sectors before them.
std::optional<std::string> descriptorHash(const disc::DataBlocks& blocks, std::string& label) {
    std::array<char, kBlockSize> block{};
    Hash hash;
    if (blocks.read(kFirstDescriptor, 1, block.data()) && isDescriptor(block)) {
        for (std::uint32_t at = kFirstDescriptor; at < kFirstDescriptor + kMostDescriptors; ++at) {
            if (!blocks.read(at, 1, block.data()) || !isDescriptor(block)) break;
            hash.add(block.data(), block.size());
            if (block[0] == 1 && label.empty()) label = printableLabel(std::string_view(block.data() + 40, 32));
            if (static_cast<unsigned char>(block[0]) == 255) break;
        }
        return hash.hex();
    }
    bool any = false;
    for (std::uint32_t at = 0; at < kFirstDescriptor && blocks.read(at, 1, block.data()); ++at, any = true)
        hash.add(block.data(), block.size());
    if (!any) return std::nullopt;
    return hash.hex();
}

}  // namespace

DiscLook lookAtDisc(const fs::path& disc) {
    struct stat st;
    if (::stat(disc.c_str(), &st) != 0) return {std::nullopt, dos::reasonFor(errno)};
    if (S_ISDIR(st.st_mode)) return {std::string(kDirectory), {}};
    const disc::DumpKind* kind = disc::dumpKindOf(disc, st);
    const std::unique_ptr<disc::DataBlocks> blocks = kind ? kind->open(disc, dos::dumpFilesByDriveRules()) : nullptr;
    if (!blocks) return {std::nullopt, dos::cp437("kein CD-Abbild, das sich lesen lässt")};
    std::string label;
    const std::optional<std::string> hash = descriptorHash(*blocks, label);
    if (!hash) return {std::nullopt, dos::reasonFor(EIO)};
    if (kind->device) return {"device " + *hash + " " + label, {}};
    return {"dump " + std::to_string(st.st_size) + " " + *hash, {}};
}

bool sameDisc(const std::string& identity, const fs::path& path, const std::string& otherIdentity, const fs::path& otherPath) {
    if (identity != otherIdentity) return false;
    return identity != kDirectory || path == otherPath;
}

}  // namespace frame
