#include "disc/arj_archive.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "disc/arj_unpack.h"
#include "disc/crc32.h"
#include "disc/member_bits.h"
#include "disc/stream_bytes.h"

namespace disc {

namespace {

constexpr std::size_t kMaxHeader = 2600;
constexpr std::size_t kFixedHeader = 30;
constexpr std::uint8_t kEncryptedFlag = 0x01;
constexpr std::uint8_t kContinuedFlag = 0x08;  // the member starts in the previous volume
constexpr std::uint8_t kDirectoryType = 3;
constexpr int kHighestMethod = 4;

struct ArjHeader {
    std::uint8_t flags = 0, method = 0, type = 0;
    std::uint32_t packedSize = 0, size = 0, crc = 0;
    std::string name;
    std::uint64_t dataStart = 0;  // behind the header and its extended headers
};

enum class HeaderRead { Member, End, Damaged };

// The header at `at`: "\x60\xEA", its size (0 ends the archive), the header, its CRC, then
// extended headers (a size, 0 ending them, the bytes and their CRC).
HeaderRead readHeader(ByteStream& arj, std::uint64_t at, ArjHeader& header) {
    char start[4];
    if (!readExactly(arj, at, start, sizeof start) || start[0] != '\x60' || start[1] != '\xEA') return HeaderRead::Damaged;
    const std::size_t size = static_cast<std::size_t>(littleEndian(start + 2, 2));
    if (size == 0) return HeaderRead::End;
    if (size < kFixedHeader || size > kMaxHeader) return HeaderRead::Damaged;
    std::array<char, kMaxHeader + 4> bytes;
    if (!readExactly(arj, at + 4, bytes.data(), size + 4)) return HeaderRead::Damaged;
    const std::string_view basic(bytes.data(), size);
    if (crc32(basic) != littleEndian(bytes.data() + size, 4)) return HeaderRead::Damaged;
    const std::size_t firstSize = static_cast<unsigned char>(basic[0]);
    if (firstSize < kFixedHeader || firstSize >= size) return HeaderRead::Damaged;
    header.flags = static_cast<std::uint8_t>(basic[4]);
    header.method = static_cast<std::uint8_t>(basic[5]);
    header.type = static_cast<std::uint8_t>(basic[6]);
    header.packedSize = static_cast<std::uint32_t>(littleEndian(basic.data() + 12, 4));
    header.size = static_cast<std::uint32_t>(littleEndian(basic.data() + 16, 4));
    header.crc = static_cast<std::uint32_t>(littleEndian(basic.data() + 20, 4));
    const std::string_view rest = basic.substr(firstSize);
    header.name = std::string(rest.substr(0, rest.find('\0')));
    std::uint64_t next = at + 4 + size + 4;
    for (;;) {
        char extended[2];
        if (!readExactly(arj, next, extended, 2)) return HeaderRead::Damaged;
        const std::uint64_t extendedSize = littleEndian(extended, 2);
        next += 2;
        if (extendedSize == 0) break;
        next += extendedSize + 4;
    }
    header.dataStart = next;
    return HeaderRead::Member;
}

ArchiveDescription unpackMember(ByteStream& arj, const ArjHeader& header) {
    if (header.flags & kEncryptedFlag) return ArchiveDescription::missing(ArchiveGap::Encrypted);
    if (header.flags & kContinuedFlag) return ArchiveDescription::missing(ArchiveGap::Damaged);
    if (header.method > kHighestMethod) return ArchiveDescription::missing(ArchiveGap::UnknownMethod);
    if (header.size > kMaxArchiveDescription) return ArchiveDescription::missing(ArchiveGap::TooLarge);
    MemberBytes packed(arj, header.dataStart, header.packedSize);
    std::optional<std::string> text;
    if (header.method == 0) {
        if (header.packedSize != header.size) return ArchiveDescription::missing(ArchiveGap::Damaged);
        text.emplace(header.size, '\0');
        for (char& byte : *text) {
            const int next = packed.next();
            if (next < 0) return ArchiveDescription::missing(ArchiveGap::Damaged);
            byte = static_cast<char>(next);
        }
    } else {
        text = unpackArj(packed, header.method, header.size);
    }
    if (!text || crc32(*text) != header.crc) return ArchiveDescription::missing(ArchiveGap::Damaged);
    return ArchiveDescription::found(std::move(*text));
}

}  // namespace

// Other kinds may start with the same two bytes (an LZH header of 96 bytes): the first
// header's CRC tells.
bool isArj(ByteStream& stream) {
    ArjHeader header;
    return readHeader(stream, 0, header) == HeaderRead::Member;
}

ArchiveDescription readArjDescription(ByteStream& arj) {
    ArjHeader header;
    if (readHeader(arj, 0, header) != HeaderRead::Member) return ArchiveDescription::missing(ArchiveGap::Damaged);
    DescriptionPick pick;
    for (std::uint64_t at = header.dataStart;;) {
        const HeaderRead read = readHeader(arj, at, header);
        if (read != HeaderRead::Member) return pick.result(read == HeaderRead::Damaged);
        const DescriptionMember kind = header.type == kDirectoryType ? DescriptionMember::Other : pick.wants(header.name);
        if (kind != DescriptionMember::Other && pick.take(kind, unpackMember(arj, header))) return pick.result(false);
        at = header.dataStart + header.packedSize;
    }
}

}  // namespace disc
