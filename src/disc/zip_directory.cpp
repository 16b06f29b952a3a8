#include "disc/zip_directory.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "disc/stream_bytes.h"

namespace disc {

namespace {

// Big enough for the end record and the longest comment behind it, and for one directory
// record's fixed part, a name of kMaxZipName and the longest extra field.
constexpr std::size_t kPiece = 128 * 1024;

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::size_t kShortComment = 1024;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56;
constexpr std::size_t kDirectoryRecordSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64ExtraTag = 0x0001;

std::uint16_t le16(const char* bytes) { return static_cast<std::uint16_t>(littleEndian(bytes, 2)); }
std::uint32_t le32(const char* bytes) { return static_cast<std::uint32_t>(littleEndian(bytes, 4)); }
std::uint64_t le64(const char* bytes) { return littleEndian(bytes, 8); }

bool hasSignature(const char* bytes, const char (&signature)[5]) { return std::memcmp(bytes, signature, 4) == 0; }

// The buffer of the walks of one thread, made at its first walk: a catalogue build walks
// the directories of many thousands of archives one after another.
std::vector<char>& pieceBuffer() {
    thread_local std::vector<char> buffer(kPiece);
    return buffer;
}

// The file read at any offset through one buffer: a piece is read again only when the
// bytes asked for are not in the one held.
class Pieces {
public:
    explicit Pieces(ByteStream& reader) : reader_(reader), size_(reader.size()), buffer_(pieceBuffer()) {}

    std::uint64_t size() const { return size_; }

    // The n bytes (n <= kPiece) at `offset`, valid until the next call; null when they
    // reach past the end of the file.
    const char* at(std::uint64_t offset, std::size_t n) {
        if (n > kPiece || offset > size_ || n > size_ - offset) return nullptr;
        if (offset < start_ || offset + n > start_ + held_) fill(offset);
        if (offset < start_ || offset + n > start_ + held_) return nullptr;  // shorter than it said
        return buffer_.data() + (offset - start_);
    }

private:
    void fill(std::uint64_t offset) {
        held_ = 0;
        start_ = offset;
        if (!reader_.seek(offset)) return;
        while (held_ < buffer_.size()) {
            const std::size_t got = reader_.read(buffer_.data() + held_, buffer_.size() - held_);
            if (got == 0) break;
            held_ += got;
        }
    }

    ByteStream& reader_;
    std::uint64_t size_;
    std::vector<char>& buffer_;
    std::uint64_t start_ = 0;
    std::size_t held_ = 0;
};

// Where the central directory lies, as found from the end of the file.
struct Directory {
    std::uint64_t start = 0;       // its first record
    std::uint64_t size = 0;
    std::uint64_t statedStart = 0; // what the archive says; less than start behind a prefix
};

// The last end-of-directory record whose 22 bytes fit the file. Most archives have no
// comment or a short one behind it, so the last KiB is searched before the longest tail.
std::optional<std::uint64_t> findEndRecord(Pieces& file) {
    if (file.size() < kEndRecordSize) return std::nullopt;
    for (std::uint64_t longest : {kEndRecordSize + kShortComment, kEndRecordSize + kMaxComment}) {
        const std::size_t tail = static_cast<std::size_t>(std::min(file.size(), longest));
        const std::uint64_t tailStart = file.size() - tail;
        const char* bytes = file.at(tailStart, tail);
        if (!bytes) return std::nullopt;
        for (std::size_t i = tail - kEndRecordSize + 1; i-- > 0;)
            if (hasSignature(bytes + i, "PK\x05\x06")) return tailStart + i;
        if (tail == file.size()) break;
    }
    return std::nullopt;
}

// The ZIP64 end record that the locator before `endRecord` points at, if there is one.
std::optional<std::uint64_t> findZip64EndRecord(Pieces& file, std::uint64_t endRecord) {
    if (endRecord < kZip64LocatorSize) return std::nullopt;
    const std::uint64_t locatorAt = endRecord - kZip64LocatorSize;
    const char* locator = file.at(locatorAt, kZip64LocatorSize);
    if (!locator || !hasSignature(locator, "PK\x06\x07")) return std::nullopt;
    const std::uint64_t stated = le64(locator + 8);
    // Behind a prefix the stated place is off; writers put the record right before the locator.
    for (std::uint64_t at : {stated, locatorAt >= kZip64EndRecordSize ? locatorAt - kZip64EndRecordSize : stated}) {
        if (at >= locatorAt) continue;
        const char* record = file.at(at, kZip64EndRecordSize);
        if (record && hasSignature(record, "PK\x06\x06")) return at;
    }
    return std::nullopt;
}

bool startsRecord(Pieces& file, std::uint64_t at) {
    const char* bytes = file.at(at, 4);
    return bytes && hasSignature(bytes, "PK\x01\x02");
}

std::optional<Directory> findDirectory(Pieces& file) {
    const auto endRecord = findEndRecord(file);
    if (!endRecord) return std::nullopt;
    const char* end = file.at(*endRecord, kEndRecordSize);
    Directory directory;
    directory.size = le32(end + 12);
    directory.statedStart = le32(end + 16);
    std::uint64_t directoryEnd = *endRecord;
    if (const auto zip64 = findZip64EndRecord(file, *endRecord)) {
        const char* record = file.at(*zip64, kZip64EndRecordSize);
        directory.size = le64(record + 40);
        directory.statedStart = le64(record + 48);
        directoryEnd = *zip64;
    }
    if (directory.size > directoryEnd) return std::nullopt;
    if (directory.size == 0) {
        directory.start = directory.statedStart = directoryEnd;
        return directory;
    }
    if (directory.statedStart <= directoryEnd - directory.size && startsRecord(file, directory.statedStart)) {
        directory.start = directory.statedStart;
        return directory;
    }
    // A self-extractor or other prefix before the archive moves every offset in it.
    directory.start = directoryEnd - directory.size;
    if (directory.start < directory.statedStart || !startsRecord(file, directory.start)) return std::nullopt;
    return directory;
}

// The 64-bit sizes and offset of a member whose 32-bit fields are saturated.
void applyZip64Extra(std::string_view extra, std::uint32_t uncompressed, std::uint32_t compressed,
                     std::uint32_t offset, ZipMember& member) {
    while (extra.size() >= 4) {
        const std::uint16_t tag = le16(extra.data());
        const std::size_t length = le16(extra.data() + 2);
        extra.remove_prefix(4);
        if (length > extra.size()) return;
        if (tag == kZip64ExtraTag) {
            std::string_view field = extra.substr(0, length);
            for (auto [value, target] : {std::pair{uncompressed, &member.uncompressedSize},
                                         std::pair{compressed, &member.compressedSize},
                                         std::pair{offset, &member.localHeaderOffset}}) {
                if (value != kSaturated32) continue;
                if (field.size() < 8) return;
                *target = le64(field.data());
                field.remove_prefix(8);
            }
            return;
        }
        extra.remove_prefix(length);
    }
}

}  // namespace

ZipWalk walkZipDirectory(ByteStream& zip, const std::function<bool(const ZipMember&)>& onMember) {
    Pieces file(zip);
    const auto directory = findDirectory(file);
    if (!directory) return ZipWalk::NotZip;
    const std::uint64_t correction = directory->start - directory->statedStart;
    const std::uint64_t directoryEnd = directory->start + directory->size;
    for (std::uint64_t at = directory->start; at < directoryEnd;) {
        const char* fixed = file.at(at, kDirectoryRecordSize);
        if (!fixed || directoryEnd - at < kDirectoryRecordSize || !hasSignature(fixed, "PK\x01\x02")) return ZipWalk::Damaged;
        const std::uint32_t compressed = le32(fixed + 20), uncompressed = le32(fixed + 24), offset = le32(fixed + 42);
        const std::size_t nameLength = le16(fixed + 28), extraLength = le16(fixed + 30), commentLength = le16(fixed + 32);
        const std::uint64_t recordLength = kDirectoryRecordSize + nameLength + extraLength + commentLength;
        if (recordLength > directoryEnd - at) return ZipWalk::Damaged;
        if (nameLength <= kMaxZipName) {
            const char* record = file.at(at, kDirectoryRecordSize + nameLength + extraLength);
            if (!record) return ZipWalk::Damaged;
            ZipMember member{std::string_view(record + kDirectoryRecordSize, nameLength), offset, compressed, uncompressed,
                             le16(fixed + 10), le16(fixed + 8), le32(fixed + 16)};
            applyZip64Extra(std::string_view(record + kDirectoryRecordSize + nameLength, extraLength), uncompressed, compressed,
                            offset, member);
            // A local header lies wholly before the directory.
            if (directory->statedStart < kLocalHeaderSize || member.localHeaderOffset > directory->statedStart - kLocalHeaderSize)
                return ZipWalk::Damaged;
            member.localHeaderOffset += correction;
            if (!onMember(member)) return ZipWalk::Stopped;
        }
        at += recordLength;
    }
    return ZipWalk::Complete;
}

}  // namespace disc
