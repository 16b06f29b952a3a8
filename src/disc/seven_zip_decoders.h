#pragma once
// The coders of a 7z archive as its header names them, and the memory a reader's decoder
// for each takes while it unpacks the bytes that may be unpacked to reach a description.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "disc/lzma_unpack.h"

namespace disc {

// More memory than can be measured: an unknown coder, a damaged header.
inline constexpr std::uint64_t kUnmeasurable = std::numeric_limits<std::uint64_t>::max();

struct SevenZipCoder {
    std::string_view id;          // the method's id bytes ("\x03\x01\x01": LZMA)
    std::string_view properties;  // as the coder stores them
};

// The most memory the decoder of this coder takes; kUnmeasurable for a coder not known here.
//   PPMd:          its model, of the size the archive names: the model grows towards it
//                  faster than the text it decodes;
//   LZMA, LZMA2:   the window the archive names, but only as far as decoded bytes fill it,
//                  so no more than the bytes that may be decoded to reach a description;
//   BZip2:         the largest block's tables (a 900 KB block), whatever the level;
//   Deflate, the branch and delta filters, copying: a few pages.
std::uint64_t decoderMemory(const SevenZipCoder& coder);

// The memory of the LZMA decoder that unpacks `bytes` bytes.
std::uint64_t lzmaDecoderMemory(std::uint64_t bytes);

// Whether the coder is LZMA or LZMA2, which this layer can unpack itself.
std::optional<LzmaKind> lzmaKindOf(const SevenZipCoder& coder);

// Two decoders' memory together, kUnmeasurable with either.
std::uint64_t addedMemory(std::uint64_t a, std::uint64_t b);

}  // namespace disc
