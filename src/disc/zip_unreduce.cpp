// Reduce: each byte is coded after the one before it, as an index into that byte's follower
// set (sent first, for 255 down to 0) or as 8 plain bits; the bytes are then expanded, 144
// (DLE) starting a run copied from up to 4 KiB back.
#include <array>
#include <cstdint>

#include "disc/unpacked_output.h"
#include "disc/zip_old_methods.h"

namespace disc {

namespace {

constexpr int kDle = 144;

// The bits of an index into a follower set of n members (at least one bit).
int indexBits(int n) {
    int bits = 1;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// The second stage: runs behind DLE.
class Expander {
public:
    Expander(int factor, UnpackedOutput& out) : factor_(factor), out_(out) {}

    bool feed(int c) {
        switch (state_) {
        case 0:
            if (c == kDle) state_ = 1;
            else out_.put(static_cast<char>(c));
            return true;
        case 1:
            if (c == 0) {
                out_.put(static_cast<char>(kDle));
                state_ = 0;
                return true;
            }
            first_ = c;
            length_ = c & lengthMask();
            state_ = length_ == lengthMask() ? 2 : 3;
            return true;
        case 2:
            length_ += c;
            state_ = 3;
            return true;
        default:
            state_ = 0;
            const std::size_t distance = std::size_t(first_ >> (8 - factor_)) * 256 + std::size_t(c) + 1;
            return out_.copy(distance, std::size_t(length_) + 3, true);
        }
    }

private:
    int lengthMask() const { return 0xFF >> factor_; }

    int factor_;
    UnpackedOutput& out_;
    int state_ = 0, first_ = 0, length_ = 0;
};

}  // namespace

std::optional<std::string> unreduce(MemberBytes& packed, int factor, std::size_t size) {
    if (factor < 1 || factor > 4) return std::nullopt;
    LsbBits bits(packed);
    std::array<std::array<std::uint8_t, 64>, 256> followers;
    std::array<int, 256> count{};
    for (int c = 255; c >= 0; --c) {
        count[std::size_t(c)] = static_cast<int>(bits.read(6));
        for (int i = 0; i < count[std::size_t(c)]; ++i) followers[std::size_t(c)][std::size_t(i)] = static_cast<std::uint8_t>(bits.read(8));
    }
    UnpackedOutput out(size);
    Expander expander(factor, out);
    int last = 0;
    while (!out.full()) {
        const int n = count[std::size_t(last)];
        int c;
        if (n == 0 || bits.read(1)) {
            c = static_cast<int>(bits.read(8));
        } else {
            const int index = static_cast<int>(bits.read(indexBits(n)));
            if (index >= n) return std::nullopt;
            c = followers[std::size_t(last)][std::size_t(index)];
        }
        if (bits.overrun() || !expander.feed(c)) return std::nullopt;
        last = c;
    }
    return std::move(out.text());
}

}  // namespace disc
