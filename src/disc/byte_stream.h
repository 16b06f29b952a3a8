#pragma once
// The bytes of one file, as the format readers of this layer take them: in order from the
// start, with a jump to any offset where the file allows one. Who owns the file (a drive,
// a test) gives it this shape; a failing read throws whatever that owner throws.

#include <cstddef>
#include <cstdint>

namespace disc {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Up to n bytes; 0 at the end.
    virtual std::size_t read(char* buffer, std::size_t n) = 0;
    virtual std::uint64_t size() const = 0;
    // Moves the read position to byte `offset` from the start; false (position unchanged)
    // where the stream cannot.
    virtual bool seek(std::uint64_t offset) {
        (void)offset;
        return false;
    }
};

}  // namespace disc
