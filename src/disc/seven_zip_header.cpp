#include "disc/seven_zip_header.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "disc/stream_bytes.h"

namespace disc {

namespace {

constexpr std::size_t kSignatureHeaderSize = 32;
constexpr char kSignature[] = {'7', 'z', '\xBC', '\xAF', '\x27', '\x1C'};
// A packed header's description is a few dozen bytes; one longer is not believed.
constexpr std::uint64_t kMaxPackedHeaderDescription = 64 * 1024;
// More coders, streams or folders than any writer uses for a header.
constexpr std::uint64_t kMaxCount = 64;
constexpr std::uint64_t kUnmeasurable = std::numeric_limits<std::uint64_t>::max();

enum Property : std::uint8_t {
    kEnd = 0x00,
    kHeader = 0x01,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSize = 0x09,
    kCrc = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kEncodedHeader = 0x17,
};

// The bytes of a header description, read front to back; any read past the end fails the
// whole reading (ok() turns false and stays so).
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }

    std::uint8_t byte() {
        if (bytes_.empty()) return fail();
        const auto value = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }

    // 7z's variable-length number: the leading one bits of the first byte count the bytes
    // that follow, little-endian, and the rest of the first byte is the highest part.
    std::uint64_t number() {
        const std::uint8_t first = byte();
        std::uint64_t value = 0;
        for (int extra = 0; extra < 8; ++extra) {
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> extra);
            if ((first & mask) == 0) return value | (std::uint64_t(first & (mask - 1)) << (8 * extra));
            value |= std::uint64_t(byte()) << (8 * extra);
        }
        return value;
    }

    // A count of things each at least a byte long, no more than kMaxCount.
    std::uint64_t count() {
        const std::uint64_t value = number();
        if (value > kMaxCount) fail();
        return ok_ ? value : 0;
    }

    void skip(std::uint64_t n) {
        if (n > bytes_.size()) {
            fail();
            return;
        }
        bytes_.remove_prefix(static_cast<std::size_t>(n));
    }

    std::uint8_t fail() {
        ok_ = false;
        bytes_ = {};
        return 0;
    }

private:
    std::string_view bytes_;
    bool ok_ = true;
};

void skipDigests(Cursor& in, std::uint64_t streams) {
    std::uint64_t defined = streams;
    if (in.byte() == 0) {
        defined = 0;
        for (std::uint64_t i = 0; i < (streams + 7) / 8; ++i) defined += std::uint64_t(__builtin_popcount(in.byte()));
    }
    in.skip(4 * defined);
}

void skipPackInfo(Cursor& in) {
    in.number();  // where the packed streams start
    const std::uint64_t streams = in.count();
    for (std::uint8_t id = in.byte(); in.ok() && id != kEnd; id = in.byte()) {
        if (id == kSize) {
            for (std::uint64_t i = 0; i < streams; ++i) in.number();
        } else if (id == kCrc) {
            skipDigests(in, streams);
        } else {
            in.fail();
        }
    }
}

// One folder's coders; gives the number of streams they put out.
std::uint64_t skipFolder(Cursor& in) {
    const std::uint64_t coders = in.count();
    std::uint64_t inStreams = 0, outStreams = 0;
    for (std::uint64_t i = 0; i < coders && in.ok(); ++i) {
        const std::uint8_t flags = in.byte();
        if (flags & 0x80) return in.fail();  // alternative methods: never written
        in.skip(flags & 0x0F);                // the coder's id
        const bool complex = flags & 0x10;
        inStreams += complex ? in.count() : 1;
        outStreams += complex ? in.count() : 1;
        if (flags & 0x20) in.skip(in.number());  // the coder's properties
    }
    if (outStreams == 0 || inStreams > kMaxCount || outStreams > kMaxCount) return in.fail();
    const std::uint64_t bindPairs = outStreams - 1;
    for (std::uint64_t i = 0; i < bindPairs; ++i) {
        in.number();
        in.number();
    }
    if (inStreams < bindPairs) return in.fail();
    if (inStreams - bindPairs > 1)
        for (std::uint64_t i = 0; i < inStreams - bindPairs; ++i) in.number();
    return outStreams;
}

// The largest size any coder of the packed header unpacks to.
std::uint64_t largestUnpackSize(Cursor& in) {
    if (in.byte() != kFolder) return kUnmeasurable;
    const std::uint64_t folders = in.count();
    if (in.byte() != 0) return kUnmeasurable;  // folders kept elsewhere: never written
    std::uint64_t outStreams = 0;
    for (std::uint64_t i = 0; i < folders && in.ok(); ++i) outStreams += skipFolder(in);
    if (in.byte() != kCodersUnpackSize) return kUnmeasurable;
    std::uint64_t largest = 0;
    for (std::uint64_t i = 0; i < outStreams; ++i) largest = std::max(largest, in.number());
    return in.ok() && outStreams > 0 ? largest : kUnmeasurable;
}

std::uint64_t packedHeaderSize(std::string_view description) {
    Cursor in(description);
    if (in.byte() != kEncodedHeader) return kUnmeasurable;
    std::uint8_t id = in.byte();
    if (id == kPackInfo) {
        skipPackInfo(in);
        id = in.byte();
    }
    if (!in.ok() || id != kUnpackInfo) return kUnmeasurable;
    return largestUnpackSize(in);
}

}  // namespace

std::optional<std::uint64_t> sevenZipHeaderSize(ByteStream& archive) {
    char start[kSignatureHeaderSize];
    if (archive.size() < kSignatureHeaderSize || !readExactly(archive, 0, start, sizeof start) ||
        std::memcmp(start, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    const std::uint64_t offset = littleEndian(start + 12, 8), size = littleEndian(start + 20, 8);
    const std::uint64_t room = archive.size() - kSignatureHeaderSize;
    if (offset > room || size > room - offset) return kUnmeasurable;
    if (size == 0) return 0;  // an empty archive
    char kind = 0;
    if (!readExactly(archive, kSignatureHeaderSize + offset, &kind, 1)) return kUnmeasurable;
    if (kind == kHeader) return size;
    if (kind != kEncodedHeader || size > kMaxPackedHeaderDescription) return kUnmeasurable;
    std::string description(static_cast<std::size_t>(size), '\0');
    if (!readExactly(archive, kSignatureHeaderSize + offset, description.data(), description.size())) return kUnmeasurable;
    return packedHeaderSize(description);
}

}  // namespace disc
