// Implode: literals and (distance, length) matches, coded with two or three Shannon-Fano
// trees sent at the start as runs of bit lengths, the bits lowest first.
#include <algorithm>
#include <array>
#include <cstdint>

#include "disc/unpacked_output.h"
#include "disc/zip_old_methods.h"

namespace disc {

namespace {

constexpr std::uint16_t kBigDictionaryFlag = 0x02;
constexpr std::uint16_t kLiteralTreeFlag = 0x04;
constexpr int kLongestCode = 16;

// A tree of 64 or 256 values. Its codes are made from the bit lengths alone: sorted by
// length, the longest take the lowest codes; a code's first bit in the stream is its
// highest.
class ShannonFanoTree {
public:
    // The tree as sent: a byte holding the count of bytes after it less one, each byte a
    // run of (count - 1) << 4 | (length - 1).
    bool read(LsbBits& bits, int values) {
        std::array<std::uint8_t, 256> lengths{};
        const int bytes = static_cast<int>(bits.read(8)) + 1;
        int n = 0;
        for (int i = 0; i < bytes; ++i) {
            const int byte = static_cast<int>(bits.read(8));
            const int run = (byte >> 4) + 1, length = (byte & 15) + 1;
            if (n + run > values) return false;
            for (int k = 0; k < run; ++k) lengths[std::size_t(n++)] = static_cast<std::uint8_t>(length);
        }
        return n == values && !bits.overrun() && build(lengths.data(), values);
    }

    // The next value, or -1 for a code no value has.
    int decode(LsbBits& bits) const {
        std::uint32_t code = 0;
        for (int len = 1; len <= kLongestCode; ++len) {
            code = (code << 1) | bits.read(1);
            const auto& group = groups_[std::size_t(len)];
            if (group.count != 0 && code >= group.lowest && code - group.lowest < group.count)
                return sorted_[std::size_t(group.firstSorted + group.count - 1 - (code - group.lowest))];
        }
        return -1;
    }

private:
    struct Group {
        std::uint32_t lowest = 0;  // the code of the group's last value in sorted order
        std::uint32_t count = 0;
        std::uint32_t firstSorted = 0;
    };

    bool build(const std::uint8_t* lengths, int values) {
        for (int v = 0; v < values; ++v) sorted_[std::size_t(v)] = static_cast<std::uint8_t>(v);
        std::stable_sort(sorted_.begin(), sorted_.begin() + values,
                         [&](std::uint8_t a, std::uint8_t b) { return lengths[a] < lengths[b]; });
        groups_ = {};
        std::uint32_t code = 0, increment = 0;
        int lastLength = 0;
        for (int i = values - 1; i >= 0; --i) {
            code += increment;
            const int length = lengths[sorted_[std::size_t(i)]];
            if (length != lastLength) {
                lastLength = length;
                increment = 1u << (kLongestCode - length);
                if (code % increment != 0) return false;  // not a prefix code
                groups_[std::size_t(length)].lowest = code >> (kLongestCode - length);
            }
            if (code >= (1u << kLongestCode)) return false;  // more codes than 16 bits hold
            Group& group = groups_[std::size_t(length)];
            group.count += 1;
            group.firstSorted = std::uint32_t(i);
        }
        return true;
    }

    std::array<std::uint8_t, 256> sorted_{};
    std::array<Group, kLongestCode + 1> groups_{};
};

}  // namespace

std::optional<std::string> explode(MemberBytes& packed, std::uint16_t flags, std::size_t size) {
    LsbBits bits(packed);
    const bool literalTree = flags & kLiteralTreeFlag;
    const int lowDistanceBits = flags & kBigDictionaryFlag ? 7 : 6;
    const std::size_t minMatch = literalTree ? 3 : 2;
    ShannonFanoTree literals, lengths, distances;
    if ((literalTree && !literals.read(bits, 256)) || !lengths.read(bits, 64) || !distances.read(bits, 64)) return std::nullopt;
    UnpackedOutput out(size);
    while (!out.full()) {
        if (bits.read(1)) {
            const int literal = literalTree ? literals.decode(bits) : static_cast<int>(bits.read(8));
            if (literal < 0) return std::nullopt;
            out.put(static_cast<char>(literal));
        } else {
            const std::uint32_t low = bits.read(lowDistanceBits);
            const int high = distances.decode(bits);
            const int length = lengths.decode(bits);
            if (high < 0 || length < 0) return std::nullopt;
            std::size_t total = std::size_t(length) + minMatch;
            if (length == 63) total += bits.read(8);
            const std::size_t distance = ((std::size_t(high) << lowDistanceBits) | low) + 1;
            if (!out.copy(distance, total, true)) return std::nullopt;
        }
        if (bits.overrun()) return std::nullopt;
    }
    return std::move(out.text());
}

}  // namespace disc
