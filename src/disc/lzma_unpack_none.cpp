// Builds without liblzma: nothing is unpacked.
#include "disc/lzma_unpack.h"

namespace disc {

std::optional<std::string> unpackLzma(ByteStream&, std::uint64_t, std::uint64_t, LzmaKind, std::string_view, std::size_t) {
    return std::nullopt;
}

}  // namespace disc
