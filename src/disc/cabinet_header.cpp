#include "disc/cabinet_header.h"

#include <cstring>

#include "disc/stream_bytes.h"

namespace disc {

namespace {

constexpr std::size_t kHeaderSize = 36;
constexpr std::size_t kMemberCountAt = 28;

}  // namespace

std::optional<std::uint16_t> cabinetMemberCount(ByteStream& cabinet) {
    char header[kHeaderSize];
    if (!readExactly(cabinet, 0, header, sizeof header) || std::memcmp(header, "MSCF", 4) != 0) return std::nullopt;
    return static_cast<std::uint16_t>(littleEndian(header + kMemberCountAt, 2));
}

}  // namespace disc
