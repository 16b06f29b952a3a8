#include "disc/zip_old_member.h"

#include "disc/crc32.h"
#include "disc/member_bits.h"
#include "disc/stream_bytes.h"
#include "disc/zip_old_methods.h"

namespace disc {

namespace {

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kEncryptedFlag = 0x01;
constexpr std::uint16_t kShrunk = 1, kLastReduced = 5, kImploded = 6;

std::optional<std::string> unpack(MemberBytes& packed, const ZipMember& member) {
    const auto size = static_cast<std::size_t>(member.uncompressedSize);
    if (member.method == kShrunk) return unshrink(packed, size);
    if (member.method <= kLastReduced) return unreduce(packed, member.method - 1, size);
    return explode(packed, member.flags, size);
}

}  // namespace

bool isOldZipMethod(std::uint16_t method) { return method >= kShrunk && method <= kImploded; }

ArchiveDescription readOldZipMember(ByteStream& zip, const ZipMember& member) {
    if (member.flags & kEncryptedFlag) return ArchiveDescription::missing(ArchiveGap::Encrypted);
    if (member.uncompressedSize > kMaxArchiveDescription) return ArchiveDescription::missing(ArchiveGap::TooLarge);
    char local[kLocalHeaderSize];
    if (!readExactly(zip, member.localHeaderOffset, local, sizeof local) || std::string_view(local, 4) != "PK\x03\x04")
        return ArchiveDescription::missing(ArchiveGap::Damaged);
    const std::uint64_t dataStart = member.localHeaderOffset + kLocalHeaderSize + littleEndian(local + 26, 2) + littleEndian(local + 28, 2);
    MemberBytes packed(zip, dataStart, member.compressedSize);
    const std::optional<std::string> text = unpack(packed, member);
    if (!text || text->size() != member.uncompressedSize || crc32(*text) != member.crc)
        return ArchiveDescription::missing(ArchiveGap::Damaged);
    return ArchiveDescription::found(*text);
}

}  // namespace disc
