#include "disc/stream_bytes.h"

namespace disc {

bool readExactly(ByteStream& stream, std::uint64_t offset, char* buffer, std::size_t n) {
    if (!stream.seek(offset)) return false;
    for (std::size_t held = 0; held < n;) {
        const std::size_t got = stream.read(buffer + held, n - held);
        if (got == 0) return false;
        held += got;
    }
    return true;
}

std::uint64_t littleEndian(const char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

}  // namespace disc
