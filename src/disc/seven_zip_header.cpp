#include "disc/seven_zip_header.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "disc/lzma_unpack.h"
#include "disc/seven_zip_decoders.h"
#include "disc/stream_bytes.h"

namespace disc {

namespace {

constexpr std::size_t kSignatureHeaderSize = 32;
constexpr char kSignature[] = {'7', 'z', '\xBC', '\xAF', '\x27', '\x1C'};
// A packed header's description is a few dozen bytes; one longer is not believed.
constexpr std::uint64_t kMaxPackedHeaderDescription = 64 * 1024;
// More coders, streams or folders than any writer uses for a header.
constexpr std::uint64_t kMaxCount = 64;

enum Property : std::uint8_t {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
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

    // A count of things each at least a byte long, no more than `limit`.
    std::uint64_t count(std::uint64_t limit = kMaxCount) {
        const std::uint64_t value = number();
        if (value > limit) fail();
        return ok_ ? value : 0;
    }

    // The next `n` bytes, viewed where they lie.
    std::string_view bytes(std::uint64_t n) {
        if (n > bytes_.size()) {
            fail();
            return {};
        }
        const std::string_view taken = bytes_.substr(0, static_cast<std::size_t>(n));
        bytes_.remove_prefix(static_cast<std::size_t>(n));
        return taken;
    }

    std::size_t left() const { return bytes_.size(); }

    void skip(std::uint64_t n) { bytes(n); }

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

// Where the packed streams start (after the signature header), and the first one's size.
struct PackedStreams {
    std::uint64_t position = 0;
    std::uint64_t count = 0;
    std::uint64_t firstSize = 0;
};

PackedStreams readPackInfo(Cursor& in, std::uint64_t maxStreams = kMaxCount) {
    PackedStreams packed;
    packed.position = in.number();
    const std::uint64_t streams = packed.count = in.count(maxStreams);
    for (std::uint8_t id = in.byte(); in.ok() && id != kEnd; id = in.byte()) {
        if (id == kSize) {
            for (std::uint64_t i = 0; i < streams; ++i) {
                const std::uint64_t size = in.number();
                if (i == 0) packed.firstSize = size;
            }
        } else if (id == kCrc) {
            skipDigests(in, streams);
        } else {
            in.fail();
        }
    }
    return packed;
}

// One folder's coders, each handed to `coder` when given; gives the number of streams they
// put out.
std::uint64_t skipFolder(Cursor& in, const std::function<void(const SevenZipCoder&)>& coder = {}) {
    const std::uint64_t coders = in.count();
    std::uint64_t inStreams = 0, outStreams = 0;
    for (std::uint64_t i = 0; i < coders && in.ok(); ++i) {
        const std::uint8_t flags = in.byte();
        if (flags & 0x80) return in.fail();  // alternative methods: never written
        SevenZipCoder found;
        found.id = in.bytes(flags & 0x0F);
        const bool complex = flags & 0x10;
        inStreams += complex ? in.count() : 1;
        outStreams += complex ? in.count() : 1;
        if (flags & 0x20) found.properties = in.bytes(in.number());
        if (in.ok() && coder) coder(found);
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
        readPackInfo(in);
        id = in.byte();
    }
    if (!in.ok() || id != kUnpackInfo) return kUnmeasurable;
    return largestUnpackSize(in);
}

// Where the header lies after the signature header, as that tells.
struct NextHeader {
    bool sevenZip = false;
    bool measurable = false;  // it lies inside the archive
    std::uint64_t offset = 0;  // from the archive's start
    std::uint64_t size = 0;
    char kind = kEnd;          // kHeader, kEncodedHeader or anything else
};

NextHeader nextHeaderOf(ByteStream& archive) {
    NextHeader next;
    char start[kSignatureHeaderSize];
    if (archive.size() < kSignatureHeaderSize || !readExactly(archive, 0, start, sizeof start) ||
        std::memcmp(start, kSignature, sizeof kSignature) != 0)
        return next;
    next.sevenZip = true;
    const std::uint64_t offset = littleEndian(start + 12, 8), size = littleEndian(start + 20, 8);
    const std::uint64_t room = archive.size() - kSignatureHeaderSize;
    if (offset > room || size > room - offset) return next;
    next.offset = kSignatureHeaderSize + offset;
    next.size = size;
    next.measurable = size == 0 || readExactly(archive, next.offset, &next.kind, 1);
    return next;
}

std::optional<std::string> readBytes(ByteStream& archive, std::uint64_t offset, std::uint64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!readExactly(archive, offset, bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

// --- the decoders' memory

// The one packed stream of a packed header, the one coder that packed it, its size unpacked.
struct PackedHeader {
    std::uint64_t position = 0;  // from the end of the signature header
    std::uint64_t packedSize = 0;
    std::uint64_t unpackedSize = 0;
    SevenZipCoder coder;         // viewing the description
};

std::optional<PackedHeader> packedHeaderOf(std::string_view description) {
    Cursor in(description);
    if (in.byte() != kEncodedHeader || in.byte() != kPackInfo) return std::nullopt;
    const PackedStreams packed = readPackInfo(in);
    if (!in.ok() || packed.count != 1 || in.byte() != kUnpackInfo || in.byte() != kFolder || in.count() != 1 || in.byte() != 0)
        return std::nullopt;
    std::vector<SevenZipCoder> coders;
    const std::uint64_t outStreams = skipFolder(in, [&](const SevenZipCoder& coder) { coders.push_back(coder); });
    if (!in.ok() || coders.size() != 1 || outStreams != 1 || in.byte() != kCodersUnpackSize) return std::nullopt;
    const std::uint64_t unpackedSize = in.number();
    if (!in.ok()) return std::nullopt;
    return PackedHeader{packed.position, packed.firstSize, unpackedSize, coders.front()};
}

// The header unpacked, where LZMA or LZMA2 packed it (as every writer does) into no more
// than `maxSize` bytes.
std::optional<std::string> unpackedHeader(ByteStream& archive, const NextHeader& next, std::uint64_t maxSize) {
    if (next.size > kMaxPackedHeaderDescription) return std::nullopt;
    const auto description = readBytes(archive, next.offset, next.size);
    const auto packed = description ? packedHeaderOf(*description) : std::nullopt;
    if (!packed || packed->unpackedSize > maxSize) return std::nullopt;
    const auto kind = lzmaKindOf(packed->coder);
    const std::uint64_t room = archive.size() - kSignatureHeaderSize;
    if (!kind || packed->position > room || packed->packedSize > room - packed->position) return std::nullopt;
    return unpackLzma(archive, kSignatureHeaderSize + packed->position, packed->packedSize, *kind, packed->coder.properties,
                      static_cast<std::size_t>(packed->unpackedSize));
}

// The most memory the decoders of any one folder of a streams description need.
std::uint64_t largestFolderMemory(Cursor& in) {
    std::uint8_t id = in.byte();
    if (id == kPackInfo) {
        readPackInfo(in, in.left());
        id = in.byte();
    }
    if (id != kUnpackInfo) return in.ok() ? 0 : kUnmeasurable;  // no folders: nothing is packed
    if (in.byte() != kFolder) return kUnmeasurable;
    const std::uint64_t folders = in.count(in.left());
    if (in.byte() != 0) return kUnmeasurable;  // folders kept elsewhere: never written
    std::uint64_t largest = 0;
    for (std::uint64_t i = 0; i < folders && in.ok(); ++i) {
        std::uint64_t memory = 0;
        skipFolder(in, [&](const SevenZipCoder& coder) { memory = addedMemory(memory, decoderMemory(coder)); });
        largest = std::max(largest, memory);
    }
    return in.ok() ? largest : kUnmeasurable;
}

// The same for the main streams of an unpacked header.
std::uint64_t largestFolderMemoryOfHeader(std::string_view header) {
    Cursor in(header);
    if (in.byte() != kHeader) return kUnmeasurable;
    std::uint8_t id = in.byte();
    if (id == kArchiveProperties) {
        for (std::uint8_t type = in.byte(); in.ok() && type != kEnd; type = in.byte()) in.skip(in.number());
        id = in.byte();
    }
    if (id == kAdditionalStreamsInfo) return kUnmeasurable;  // never written
    if (id != kMainStreamsInfo) return in.ok() ? 0 : kUnmeasurable;
    return largestFolderMemory(in);
}

}  // namespace

std::optional<std::uint64_t> sevenZipHeaderSize(ByteStream& archive) {
    const NextHeader next = nextHeaderOf(archive);
    if (!next.sevenZip) return std::nullopt;
    if (!next.measurable) return kUnmeasurable;
    if (next.size == 0) return 0;  // an empty archive
    if (next.kind == kHeader) return next.size;
    if (next.kind != kEncodedHeader || next.size > kMaxPackedHeaderDescription) return kUnmeasurable;
    const auto description = readBytes(archive, next.offset, next.size);
    return description ? packedHeaderSize(*description) : kUnmeasurable;
}

std::optional<std::uint64_t> sevenZipDecoderMemory(ByteStream& archive, std::uint64_t maxHeaderSize) {
    const NextHeader next = nextHeaderOf(archive);
    if (!next.sevenZip) return std::nullopt;
    if (!next.measurable) return kUnmeasurable;
    if (next.size == 0) return 0;
    std::optional<std::string> header;
    std::uint64_t headerDecoder = 0;
    if (next.kind == kHeader && next.size <= maxHeaderSize) {
        header = readBytes(archive, next.offset, next.size);
    } else if (next.kind == kEncodedHeader) {
        header = unpackedHeader(archive, next, maxHeaderSize);
        headerDecoder = header ? lzmaDecoderMemory(header->size()) : 0;
    }
    if (!header) return kUnmeasurable;
    return std::max(headerDecoder, largestFolderMemoryOfHeader(*header));
}

}  // namespace disc
