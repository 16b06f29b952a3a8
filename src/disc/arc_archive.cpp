#include "disc/arc_archive.h"

#include <cstdint>

#include "disc/arc_unpack.h"
#include "disc/member_bits.h"
#include "disc/stream_bytes.h"

namespace disc {

namespace {

constexpr char kMark = 0x1A;
constexpr int kEnd = 0, kOldStored = 1, kHighestArchiveMethod = 11;
constexpr std::size_t kOldHeader = 25, kHeader = 29, kNameField = 13;

struct ArcEntry {
    int method = 0;
    std::string name;
    std::uint32_t packedSize = 0, size = 0;
    std::uint16_t crc = 0;
    std::uint64_t dataStart = 0;
};

// The CRC-16 ARC keeps of each entry's unpacked bytes.
std::uint16_t crc16(std::string_view bytes) {
    std::uint16_t crc = 0;
    for (const char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = static_cast<std::uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

enum class EntryRead { Entry, End, Damaged };

EntryRead readEntry(ByteStream& arc, std::uint64_t at, ArcEntry& entry) {
    char header[kHeader];
    if (!readExactly(arc, at, header, 2) || header[0] != kMark) return EntryRead::Damaged;
    entry.method = static_cast<unsigned char>(header[1]);
    if (entry.method == kEnd) return EntryRead::End;
    const std::size_t length = entry.method == kOldStored ? kOldHeader : kHeader;
    if (!readExactly(arc, at, header, length)) return EntryRead::Damaged;
    const std::string_view name(header + 2, kNameField);
    entry.name = std::string(name.substr(0, name.find('\0')));
    entry.packedSize = static_cast<std::uint32_t>(littleEndian(header + 15, 4));
    entry.crc = static_cast<std::uint16_t>(littleEndian(header + 23, 2));
    entry.size = entry.method == kOldStored ? entry.packedSize : static_cast<std::uint32_t>(littleEndian(header + 25, 4));
    entry.dataStart = at + length;
    if (entry.packedSize > arc.size() || entry.dataStart > arc.size() - entry.packedSize) return EntryRead::Damaged;
    return EntryRead::Entry;
}

ArchiveDescription unpackEntry(ByteStream& arc, const ArcEntry& entry) {
    if (entry.size > kMaxArchiveDescription) return ArchiveDescription::missing(ArchiveGap::TooLarge);
    if (entry.method > kHighestArchiveMethod) return ArchiveDescription::missing(ArchiveGap::UnknownMethod);
    MemberBytes packed(arc, entry.dataStart, entry.packedSize);
    const std::optional<std::string> text = unpackArc(packed, entry.method == kOldStored ? 2 : entry.method, entry.size);
    if (!text) {
        const bool known = entry.method <= 4 || entry.method == 8 || entry.method == 9;
        return ArchiveDescription::missing(known ? ArchiveGap::Damaged : ArchiveGap::UnknownMethod);
    }
    if (crc16(*text) != entry.crc) return ArchiveDescription::missing(ArchiveGap::Damaged);
    return ArchiveDescription::found(*text);
}

}  // namespace

// An LZH header may start with the same two bytes (26 bytes long, its checksum 1 to 11):
// its method ("-lh5-") stands where ARC keeps the name, which ends in a NUL.
bool isArc(ByteStream& stream) {
    char start[2 + kNameField];
    if (!readExactly(stream, 0, start, sizeof start) || start[0] != kMark || start[1] <= kEnd || start[1] > kHighestArchiveMethod)
        return false;
    const std::string_view name(start + 2, kNameField);
    return !(name[0] == '-' && name[4] == '-') && name.find('\0') != std::string_view::npos;
}

ArchiveDescription readArcDescription(ByteStream& arc) {
    DescriptionPick pick;
    ArcEntry entry;
    for (std::uint64_t at = 0;;) {
        const EntryRead read = readEntry(arc, at, entry);
        if (read != EntryRead::Entry) return pick.result(read == EntryRead::Damaged);
        // Entries of later versions (comments, folders: methods 20 and up) describe nothing.
        const DescriptionMember kind = entry.method > kHighestArchiveMethod ? DescriptionMember::Other : pick.wants(entry.name);
        if (kind != DescriptionMember::Other && pick.take(kind, unpackEntry(arc, entry))) return pick.result(false);
        at = entry.dataStart + entry.packedSize;
    }
}

}  // namespace disc
