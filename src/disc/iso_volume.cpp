#include "disc/iso_volume.h"

#include <cstring>
#include <string_view>

namespace disc {

namespace {

constexpr std::uint32_t firstDescriptor = 16;
constexpr int mostDescriptors = 32;
constexpr unsigned char primaryType = 1, supplementaryType = 2, terminatorType = 255;
constexpr std::size_t blockSizeAt = 128, rootRecordAt = 156, rootRecordLength = 34, escapesAt = 88;
constexpr std::size_t labelAt = 40, labelLength = 32;

bool isDescriptor(const unsigned char* block) { return std::memcmp(block + 1, "CD001", 5) == 0; }

// A supplementary descriptor is Joliet's when its escape sequences name UCS-2 level 1, 2 or 3.
bool isJoliet(const unsigned char* block) {
    const unsigned char* escapes = block + escapesAt;
    return escapes[0] == '%' && escapes[1] == '/' && (escapes[2] == '@' || escapes[2] == 'C' || escapes[2] == 'E');
}

std::optional<IsoExtent> rootOf(const unsigned char* block) {
    return isoRecordExtent(block + rootRecordAt, rootRecordLength);
}

std::string labelOf(const unsigned char* block) {
    std::string label(reinterpret_cast<const char*>(block + labelAt), labelLength);
    label.erase(label.find_last_not_of(std::string_view(" \0", 2)) + 1);
    return label;
}

}  // namespace

std::optional<IsoVolume> readIsoVolume(const IsoBlockSource& source) {
    std::optional<IsoExtent> primaryRoot, jolietRoot;
    std::string label;
    unsigned char block[isoBlockSize];
    for (int d = 0; d < mostDescriptors; ++d) {
        if (!source(firstDescriptor + d, 1, reinterpret_cast<char*>(block)) || !isDescriptor(block)) break;
        if (block[0] == terminatorType) break;
        if (block[0] == primaryType && !primaryRoot) {
            if (block[blockSizeAt] != (isoBlockSize & 0xFF) || block[blockSizeAt + 1] != isoBlockSize >> 8) return std::nullopt;
            primaryRoot = rootOf(block);
            if (!primaryRoot) return std::nullopt;
            label = labelOf(block);
        } else if (block[0] == supplementaryType && isJoliet(block) && !jolietRoot) {
            jolietRoot = rootOf(block);
        }
    }
    if (!primaryRoot) return std::nullopt;
    if (auto skip = isoRockRidgeSkip(source, *primaryRoot)) return IsoVolume{*primaryRoot, IsoNames::rockRidge, *skip, label};
    if (jolietRoot) return IsoVolume{*jolietRoot, IsoNames::joliet, 0, label};
    return IsoVolume{*primaryRoot, IsoNames::plain, 0, label};
}

}  // namespace disc
