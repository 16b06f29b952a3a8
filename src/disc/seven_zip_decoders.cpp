#include "disc/seven_zip_decoders.h"

#include <algorithm>
#include <array>

#include "disc/archive_members.h"
#include "disc/stream_bytes.h"

namespace disc {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kLzma = "\x03\x01\x01"sv;
constexpr std::string_view kLzma2 = "\x21"sv;
constexpr std::string_view kPpmd = "\x03\x04\x01"sv;
constexpr std::string_view kBzip2 = "\x04\x02\x02"sv;

// The LZMA decoder's own tables and state, besides its window.
constexpr std::uint64_t kLzmaState = 64 * 1024;
// libbz2's decoder at its largest block (900 KB): about 3.6 MB.
constexpr std::uint64_t kBzip2Decoder = 3700 * 1024;
// A coder that keeps no more than a few buffers of its own.
constexpr std::uint64_t kSmallCoder = 256 * 1024;

// Coders of a few pages: Copy, Deflate, Deflate64, Delta, and the branch filters for x86
// (BCJ, BCJ2), PowerPC, IA-64, ARM, ARM Thumb, SPARC and ARM64.
constexpr std::array<std::string_view, 12> kSmallCoders = {
    "\x00"sv, "\x04\x01\x08"sv, "\x04\x01\x09"sv, "\x03"sv, "\x03\x03\x01\x03"sv, "\x03\x03\x01\x1B"sv,
    "\x03\x03\x02\x05"sv, "\x03\x03\x04\x01"sv, "\x03\x03\x05\x01"sv, "\x03\x03\x07\x01"sv, "\x03\x03\x08\x05"sv, "\x0A"sv,
};

// The window the properties name: LZMA's 4 bytes after the lc/lp/pb byte, LZMA2's one byte
// of size steps (each a half power of two from 4 KiB on, 40 for 4 GiB less one).
std::optional<std::uint64_t> windowOf(const SevenZipCoder& coder) {
    if (coder.id == kLzma) {
        if (coder.properties.size() != 5) return std::nullopt;
        return littleEndian(coder.properties.data() + 1, 4);
    }
    if (coder.properties.size() != 1) return std::nullopt;
    const auto step = static_cast<std::uint8_t>(coder.properties[0]);
    if (step > 40) return std::nullopt;
    if (step == 40) return 0xFFFFFFFFu;
    return std::uint64_t(2 | (step & 1)) << (step / 2 + 11);
}

}  // namespace

std::uint64_t lzmaDecoderMemory(std::uint64_t bytes) { return kLzmaState + bytes; }

std::optional<LzmaKind> lzmaKindOf(const SevenZipCoder& coder) {
    if (coder.id == kLzma) return LzmaKind::Lzma;
    if (coder.id == kLzma2) return LzmaKind::Lzma2;
    return std::nullopt;
}

std::uint64_t decoderMemory(const SevenZipCoder& coder) {
    if (lzmaKindOf(coder)) {
        const auto window = windowOf(coder);
        return window ? lzmaDecoderMemory(std::min<std::uint64_t>(*window, kMaxDecodedBeforeDescription + kMaxArchiveDescription))
                      : kUnmeasurable;
    }
    if (coder.id == kPpmd) return coder.properties.size() == 5 ? littleEndian(coder.properties.data() + 1, 4) : kUnmeasurable;
    if (coder.id == kBzip2) return kBzip2Decoder;
    if (std::find(kSmallCoders.begin(), kSmallCoders.end(), coder.id) != kSmallCoders.end()) return kSmallCoder;
    return kUnmeasurable;
}

std::uint64_t addedMemory(std::uint64_t a, std::uint64_t b) {
    return a == kUnmeasurable || b == kUnmeasurable || b > kUnmeasurable - 1 - a ? kUnmeasurable : a + b;
}

}  // namespace disc
