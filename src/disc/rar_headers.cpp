#include "disc/rar_headers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disc/archive_description.h"
#include "disc/stream_bytes.h"

namespace disc {

namespace {

constexpr char kMark[] = "Rar!\x1A\x07\x00";
constexpr std::size_t kMarkSize = 7;

// A self-extracting program holds its archive's mark at a multiple of 16 bytes from its
// start, within the first 128 KiB; libarchive's search may end a little later, ours later
// still.
constexpr std::uint64_t kSelfExtractorReach = 128 * 1024 + 64 * 1024;
constexpr std::uint64_t kMarkAlignment = 16;

// The block types, and the flags read here.
enum : std::uint8_t {
    kMarkBlock = 0x72,
    kArchiveBlock = 0x73,
    kFileBlock = 0x74,
    kCommentBlock = 0x75,
    kSignatureBlock = 0x79,
    kServiceBlock = 0x7A,
    kEndBlock = 0x7B,
};
constexpr unsigned kArchiveEncrypted = 0x0080;  // every later header is encrypted
constexpr unsigned kSplitAfter = 0x0002;        // the data goes on in the next volume
constexpr unsigned kLargeFile = 0x0100;         // the sizes have a high half
constexpr unsigned kUnicodeName = 0x0200;
constexpr unsigned kAddedSize = 0x8000;         // a block of the kinds in between carries data
constexpr std::uint8_t kStored = 0x30;

constexpr std::size_t kBlockStart = 7;        // CRC, type, flags, size
constexpr std::size_t kArchiveBlockSize = 13;
constexpr std::size_t kFileBlockSize = 32;    // up to the name

// The archive's bytes through one window that moves forward: an archive of many small
// blocks costs a read of the stream per window, not per block.
class BlockBytes {
public:
    explicit BlockBytes(ByteStream& stream) : stream_(stream) {}

    std::uint64_t size() const { return stream_.size(); }

    // `n` bytes from `offset`; false when the stream ends before.
    bool read(std::uint64_t offset, char* buffer, std::size_t n) {
        if (offset < start_ || offset - start_ > held_ || held_ - (offset - start_) < n) {
            if (n > window_.size()) return readExactly(stream_, offset, buffer, n);
            if (!stream_.seek(offset)) return false;
            start_ = offset;
            held_ = 0;
            while (held_ < window_.size()) {
                const std::size_t got = stream_.read(window_.data() + held_, window_.size() - held_);
                if (got == 0) break;
                held_ += got;
            }
            if (held_ < n) return false;
        }
        std::memcpy(buffer, window_.data() + (offset - start_), n);
        return true;
    }

private:
    ByteStream& stream_;
    std::vector<char> window_ = std::vector<char>(64 * 1024);
    std::uint64_t start_ = 0;
    std::size_t held_ = 0;
};

struct BlockStart {
    std::uint8_t type;
    unsigned flags;
    std::size_t size;
};

BlockStart blockStart(const char* bytes) {
    return {static_cast<std::uint8_t>(bytes[2]), unsigned(littleEndian(bytes + 3, 2)), std::size_t(littleEndian(bytes + 5, 2))};
}

// Where the archive's blocks begin: at the mark at the start, or in a self-extractor's
// program; nothing when there is no mark.
std::optional<std::uint64_t> markOffset(BlockBytes& bytes) {
    char head[kMarkSize];
    if (!bytes.read(0, head, sizeof head)) return std::nullopt;
    if (std::memcmp(head, kMark, kMarkSize) == 0) return 0;
    if (std::memcmp(head, "MZ", 2) != 0 && std::memcmp(head, "\x7F" "ELF", 4) != 0) return std::nullopt;
    for (std::uint64_t at = 0; at < kSelfExtractorReach; at += kMarkAlignment) {
        if (!bytes.read(at, head, sizeof head)) return std::nullopt;
        if (std::memcmp(head, kMark, kMarkSize) == 0) return at;
    }
    return std::nullopt;
}

// The name as libarchive gives it: the OEM bytes up to a NUL, or the
// Unicode form encoded after that NUL, with each character beyond ASCII as 0x80 (no such
// character is part of a description's name). Nothing when decoding it would read past the
// name's field, where libarchive reads whatever follows.
std::optional<std::string> memberName(std::string_view field, unsigned flags) {
    const std::size_t oemLength = std::min(field.find('\0'), field.size());
    std::string name;
    if (!(flags & kUnicodeName) || oemLength == field.size()) {
        name.assign(field.substr(0, oemLength));
    } else {
        const auto at = [&](std::size_t i) -> std::optional<std::uint8_t> {
            if (i >= field.size()) return std::nullopt;
            return static_cast<std::uint8_t>(field[i]);
        };
        std::string units;  // UTF-16, high byte first
        const std::size_t end = field.size(), unitsEnd = field.size() * 2;
        std::size_t offset = oemLength + 1;
        const auto high = at(offset++);
        if (!high) return std::nullopt;
        unsigned flagBits = 0;
        std::uint8_t flagByte = 0;
        while (offset < end && units.size() < unitsEnd) {
            if (flagBits == 0) {
                flagByte = *at(offset++);
                flagBits = 8;
            }
            flagBits -= 2;
            const auto unit = [&](std::optional<std::uint8_t> h, std::optional<std::uint8_t> l) {
                if (!h || !l) return false;
                units += char(*h);
                units += char(*l);
                return true;
            };
            bool inside = true;
            switch ((flagByte >> flagBits) & 3) {
            case 0: inside = unit(std::uint8_t(0), at(offset++)); break;
            case 1: inside = unit(high, at(offset++)); break;
            case 2:
                inside = unit(at(offset + 1), at(offset));
                offset += 2;
                break;
            default: {
                const auto length = at(offset++);
                if (!length) return std::nullopt;
                std::uint8_t extra = 0, highByte = 0;
                if (*length & 0x80) {
                    const auto e = at(offset++);
                    if (!e) return std::nullopt;
                    extra = *e;
                    highByte = *high;
                }
                for (int n = (*length & 0x7F) + 2; n > 0 && units.size() < unitsEnd; --n)
                    units += {char(highByte), char(std::uint8_t(field[units.size() / 2]) + extra)};
            }
            }
            if (!inside) return std::nullopt;
        }
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            const unsigned u = unsigned(std::uint8_t(units[i])) << 8 | std::uint8_t(units[i + 1]);
            if (u == 0) break;
            name += u < 0x80 ? char(u) : char(0x80);
        }
    }
    return name;
}

enum class Member { Other, StoredDescription, PackedDescription };

struct FileBlock {
    Member member = Member::Other;
    std::uint64_t dataSize = 0;
    // libarchive reads no block after this one: a stored FILE_ID.DIZ that is a plain file
    // short enough to be read, whole in this volume.
    bool lastRead = false;
};

// Whether libarchive takes the member for a plain file, by the system that packed it.
bool isPlainFile(std::uint8_t system, std::uint32_t attributes) {
    if (system <= 2) return (attributes & 0x10) == 0;                 // DOS, OS/2, Windows
    if (system <= 5) return (attributes & 0170000) == 0100000;        // Unix, Mac OS, BeOS
    return true;                                                      // libarchive stops here
}

// A file block (or a service block, laid out alike), its name included; nothing where
// libarchive stops.
std::optional<FileBlock> fileBlock(BlockBytes& bytes, std::uint64_t at, const BlockStart& start) {
    if (start.size < kFileBlockSize) return std::nullopt;
    std::string header(start.size, '\0');
    if (!bytes.read(at, header.data(), header.size())) return std::nullopt;
    std::size_t nameAt = kFileBlockSize;
    std::uint64_t dataSize = littleEndian(header.data() + 7, 4);
    if (start.flags & kLargeFile) {
        if (header.size() < nameAt + 8) return std::nullopt;
        dataSize |= littleEndian(header.data() + nameAt, 4) << 32;
        nameAt += 8;
    }
    const std::size_t nameSize = littleEndian(header.data() + 26, 2);
    if (dataSize > std::uint64_t(INT64_MAX)) return std::nullopt;
    // A service block's name may reach into its data, where libarchive reads it too.
    const bool nameInHeader = header.size() - nameAt >= nameSize;
    if (!nameInHeader && (start.type != kServiceBlock || nameSize - (header.size() - nameAt) > dataSize)) return std::nullopt;
    const auto name = nameInHeader ? memberName(std::string_view(header).substr(nameAt, nameSize), start.flags) : std::nullopt;
    const auto kind = name ? descriptionMemberKind(*name) : DescriptionMember::FileIdDiz;
    const bool stored = static_cast<std::uint8_t>(header[25]) == kStored;
    FileBlock block{Member::Other, dataSize};
    if (kind != DescriptionMember::Other) block.member = stored ? Member::StoredDescription : Member::PackedDescription;
    block.lastRead = name && kind == DescriptionMember::FileIdDiz && stored && start.type == kFileBlock &&
                     !(start.flags & kSplitAfter) && littleEndian(header.data() + 11, 4) <= kMaxArchiveDescription &&
                     isPlainFile(static_cast<std::uint8_t>(header[15]), std::uint32_t(littleEndian(header.data() + 28, 4)));
    return block;
}

}  // namespace

RarDescriptionPacking rarDescriptionPacking(ByteStream& stream) {
    BlockBytes bytes(stream);
    const auto mark = markOffset(bytes);
    if (!mark) return RarDescriptionPacking::NotRar;
    bool description = false, heldWhole = false, readOn = true;
    for (std::uint64_t at = *mark; at < bytes.size();) {
        char head[kBlockStart];
        if (!bytes.read(at, head, sizeof head)) break;
        const BlockStart start = blockStart(head);
        std::uint64_t length = start.size;
        if (start.type == kMarkBlock) {
            if (std::memcmp(head, kMark, kMarkSize) != 0) break;
            length = kMarkSize;
        } else if (start.type == kArchiveBlock) {
            if (start.size < kArchiveBlockSize || (start.flags & kArchiveEncrypted)) break;
        } else if (start.type == kFileBlock || start.type == kServiceBlock) {
            const auto block = fileBlock(bytes, at, start);
            if (!block) break;
            if (readOn && block->member == Member::PackedDescription) return RarDescriptionPacking::Packed;
            description = description || block->member == Member::StoredDescription;
            heldWhole = heldWhole || (readOn && start.type == kServiceBlock && block->dataSize > kMaxHeldServiceData);
            readOn = readOn && !block->lastRead;
            length += block->dataSize;
        } else if ((start.type >= kCommentBlock && start.type <= kSignatureBlock) || start.type == kEndBlock) {
            if (start.size < kBlockStart) break;
            if (start.flags & kAddedSize) {
                char added[4];
                if (start.size < kBlockStart + 4 || !bytes.read(at + kBlockStart, added, sizeof added)) break;
                length += littleEndian(added, 4);
            }
        } else {
            break;
        }
        at += length;
    }
    if (heldWhole) return description ? RarDescriptionPacking::HeldWhole : RarDescriptionPacking::Bare;
    return description ? RarDescriptionPacking::Stored : RarDescriptionPacking::NotRar;
}

}  // namespace disc
