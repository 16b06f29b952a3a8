#include "disc/cabinet_header.h"

#include <cstring>

namespace disc {

namespace {

constexpr std::size_t kHeaderSize = 36;
constexpr std::size_t kMemberCountAt = 28;

}  // namespace

std::optional<std::uint16_t> cabinetMemberCount(ByteStream& cabinet) {
    char header[kHeaderSize];
    if (!cabinet.seek(0)) return std::nullopt;
    for (std::size_t held = 0; held < sizeof header;) {
        const std::size_t got = cabinet.read(header + held, sizeof header - held);
        if (got == 0) return std::nullopt;
        held += got;
    }
    if (std::memcmp(header, "MSCF", 4) != 0) return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(header[kMemberCountAt]) |
                                      static_cast<unsigned char>(header[kMemberCountAt + 1]) << 8);
}

}  // namespace disc
