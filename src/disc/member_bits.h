#pragma once
// The compressed bytes of one archive member, read in order through one small buffer, and
// the two bit orders the old packers wrote them in: lowest bit first (PKZIP 1.x, ARC, ZOO)
// and highest bit first (ARJ). Past the member's end every bit reads as 0 and the reader
// counts itself overrun, so a decoder fed hostile bytes always ends.

#include <array>
#include <cstddef>
#include <cstdint>

#include "disc/byte_stream.h"

namespace disc {

class MemberBytes {
public:
    // The `length` bytes from `start`; a stream that cannot seek there reads as empty.
    MemberBytes(ByteStream& stream, std::uint64_t start, std::uint64_t length);

    // The next byte, or -1 past the end.
    int next() {
        if (at_ == held_ && !refill()) return -1;
        return buffer_[at_++];
    }

private:
    bool refill();

    ByteStream& stream_;
    std::uint64_t left_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t at_ = 0, held_ = 0;
};

// A few bytes past the end are read ahead by every bit reader; more is a stream that ran out.
inline constexpr int kOverrunSlack = 4;

// What both bit orders share: the next byte, 0 past the end, which is counted.
class BitSource {
public:
    bool overrun() const { return overrun_ > kOverrunSlack; }

protected:
    explicit BitSource(MemberBytes& bytes) : bytes_(bytes) {}
    std::uint32_t nextByte() {
        const int byte = bytes_.next();
        if (byte >= 0) return static_cast<std::uint32_t>(byte);
        ++overrun_;
        return 0;
    }

private:
    MemberBytes& bytes_;
    int overrun_ = 0;
};

class LsbBits : public BitSource {
public:
    explicit LsbBits(MemberBytes& bytes) : BitSource(bytes) {}

    // The next n bits (n <= 24), the first read the lowest.
    std::uint32_t read(int n) {
        for (; count_ < n; count_ += 8) held_ |= nextByte() << count_;
        const std::uint32_t value = held_ & ((1u << n) - 1);
        held_ >>= n;
        count_ -= n;
        return value;
    }

private:
    std::uint32_t held_ = 0;
    int count_ = 0;
};

class MsbBits : public BitSource {
public:
    explicit MsbBits(MemberBytes& bytes) : BitSource(bytes) {}

    // The next n bits (n <= 24) without taking them, the first the highest.
    std::uint32_t peek(int n) {
        for (; count_ < n; count_ += 8) held_ = (held_ << 8) | nextByte();
        return static_cast<std::uint32_t>(held_ >> (count_ - n)) & ((1u << n) - 1);
    }
    void skip(int n) {
        peek(n);
        count_ -= n;
    }
    std::uint32_t read(int n) {
        const std::uint32_t value = peek(n);
        count_ -= n;
        return value;
    }

private:
    std::uint64_t held_ = 0;
    int count_ = 0;
};

}  // namespace disc
