#include "disc/arj_unpack.h"

#include <array>
#include <cstdint>

#include "disc/unpacked_output.h"

namespace disc {

namespace {

constexpr int kMinMatch = 3;
constexpr std::size_t kDictionary = 26624;  // how far back a match may reach
constexpr int kLiteralsAndLengths = 256 + 256 + 2 - kMinMatch;  // 510
constexpr int kDistanceCodes = 17;
constexpr int kLengthCodes = 19;
constexpr int kLongestCode = 16;

// A canonical Huffman code, highest bit first, shorter codes before longer ones and equal
// lengths in symbol order; or one symbol taking no bits at all.
class HuffmanCode {
public:
    bool build(const std::uint8_t* lengths, int symbols) {
        single_ = -1;
        count_.fill(0);
        for (int s = 0; s < symbols; ++s) ++count_[lengths[s]];
        count_[0] = 0;
        int room = 1;
        for (int len = 1; len <= kLongestCode; ++len) {
            room = room * 2 - count_[len];
            if (room < 0) return false;  // more codes than a prefix code has
        }
        std::array<int, kLongestCode + 2> next{};
        for (int len = 1; len <= kLongestCode; ++len) next[len + 1] = next[len] + count_[len];
        for (int s = 0; s < symbols; ++s)
            if (lengths[s] != 0) symbols_[static_cast<std::size_t>(next[lengths[s]]++)] = static_cast<std::uint16_t>(s);
        return true;
    }
    void single(int symbol) { single_ = symbol; }

    // The next symbol, or -1 for a code no symbol has.
    int decode(MsbBits& bits) const {
        if (single_ >= 0) return single_;
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kLongestCode; ++len) {
            code |= static_cast<int>(bits.read(1));
            const int count = count_[static_cast<std::size_t>(len)];
            if (code - first < count) return symbols_[static_cast<std::size_t>(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    std::array<std::uint16_t, kLongestCode + 1> count_{};
    std::array<std::uint16_t, kLiteralsAndLengths> symbols_{};
    int single_ = -1;
};

// Methods 1 to 3: blocks, each with its three tables.
class BlockDecoder {
public:
    BlockDecoder(MemberBytes& packed, std::size_t size) : bits_(packed), out_(size) {}

    std::optional<std::string> run() {
        while (!out_.full()) {
            if (left_ == 0 && !startBlock()) return std::nullopt;
            --left_;
            const int c = literals_.decode(bits_);
            if (c < 0 || bits_.overrun()) return std::nullopt;
            if (c < 256) {
                out_.put(static_cast<char>(c));
                continue;
            }
            const int distance = decodeDistance();
            if (distance < 0 || std::size_t(distance) > kDictionary ||
                !out_.copy(std::size_t(distance), std::size_t(c - 256 + kMinMatch), false))
                return std::nullopt;
        }
        return std::move(out_.text());
    }

private:
    bool startBlock() {
        left_ = bits_.read(16);
        return left_ != 0 && readCodeLengths(kLengthCodes, 5, 3) && readLiteralLengths() &&
               readCodeLengths(kDistanceCodes, 5, -1) && !bits_.overrun();
    }

    // The small table: the lengths of the length code, or of the distance code, written
    // in 3 bits, 7 and more as 7 and a run of 1 bits; after the `skipAfter`-th a 2-bit
    // count of zero lengths follows.
    bool readCodeLengths(int symbols, int countBits, int skipAfter) {
        std::array<std::uint8_t, kLengthCodes> lengths{};
        const int n = static_cast<int>(bits_.read(countBits));
        HuffmanCode& code = symbols == kLengthCodes ? lengthCode_ : distances_;
        if (n == 0) {
            const int only = static_cast<int>(bits_.read(countBits));
            code.single(only);
            return only < symbols;
        }
        if (n > symbols) return false;
        for (int i = 0; i < n;) {
            int len = static_cast<int>(bits_.peek(3));
            if (len == 7) {
                const std::uint32_t ahead = bits_.peek(16);
                for (std::uint32_t mask = 1u << 12; mask != 0 && (ahead & mask); mask >>= 1) ++len;
                if (len > kLongestCode) return false;
                bits_.skip(len - 3);
            } else {
                bits_.skip(3);
            }
            lengths[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(len);
            if (i == skipAfter)
                for (int zeros = static_cast<int>(bits_.read(2)); zeros > 0 && i < n; --zeros) lengths[static_cast<std::size_t>(i++)] = 0;
        }
        return code.build(lengths.data(), symbols);
    }

    // The literal and match-length table, its lengths coded with the length code: 0 to 2
    // are runs of zero lengths, the others a length + 2.
    bool readLiteralLengths() {
        std::array<std::uint8_t, kLiteralsAndLengths> lengths{};
        const int n = static_cast<int>(bits_.read(9));
        if (n == 0) {
            const int only = static_cast<int>(bits_.read(9));
            literals_.single(only);
            return only < kLiteralsAndLengths;
        }
        if (n > kLiteralsAndLengths) return false;
        for (int i = 0; i < n;) {
            const int c = lengthCode_.decode(bits_);
            if (c < 0 || bits_.overrun()) return false;
            if (c > 2) {
                if (c - 2 > kLongestCode) return false;
                lengths[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(c - 2);
                continue;
            }
            int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(bits_.read(4)) + 3 : static_cast<int>(bits_.read(9)) + 20;
            if (zeros > n - i) return false;
            while (zeros-- > 0) lengths[static_cast<std::size_t>(i++)] = 0;
        }
        return literals_.build(lengths.data(), kLiteralsAndLengths);
    }

    // The distance of a match, 1 for the byte just written.
    int decodeDistance() {
        const int j = distances_.decode(bits_);
        if (j < 0) return -1;
        const int back = j == 0 ? 0 : (1 << (j - 1)) + static_cast<int>(bits_.read(j - 1));
        return back + 1;
    }

    MsbBits bits_;
    UnpackedOutput out_;
    std::uint32_t left_ = 0;
    HuffmanCode lengthCode_, literals_, distances_;
};

// Method 4: a number is a run of 1 bits ended by 0 (at most `stop` - `start` long), which
// chooses its width, and that many bits.
int readNumber(MsbBits& bits, int start, int stop) {
    int plus = 0, width = start;
    for (int power = 1 << start; width < stop && bits.read(1); ++width, power <<= 1) plus += power;
    return plus + (width == 0 ? 0 : static_cast<int>(bits.read(width)));
}

std::optional<std::string> unpackFastest(MemberBytes& packed, std::size_t size) {
    MsbBits bits(packed);
    UnpackedOutput out(size);
    while (!out.full()) {
        const int length = readNumber(bits, 0, 7);
        if (bits.overrun()) return std::nullopt;
        if (length == 0) {
            out.put(static_cast<char>(bits.read(8)));
            continue;
        }
        const int distance = readNumber(bits, 9, 13) + 1;
        if (!out.copy(std::size_t(distance), std::size_t(length - 1 + kMinMatch), false)) return std::nullopt;
    }
    return std::move(out.text());
}

}  // namespace

std::optional<std::string> unpackArj(MemberBytes& packed, int method, std::size_t size) {
    if (method == 4) return unpackFastest(packed, size);
    if (method >= 1 && method <= 3) return BlockDecoder(packed, size).run();
    return std::nullopt;
}

}  // namespace disc
