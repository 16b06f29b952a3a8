#include "support/old_zip_maker.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <stdexcept>

#include "disc/crc32.h"

namespace rig {

namespace {

// Bits written lowest first, as every one of these methods reads them.
class BitWriter {
public:
    void put(std::uint32_t value, int n) {
        for (int i = 0; i < n; ++i) putBit((value >> i) & 1);
    }
    void putBit(std::uint32_t bit) {
        held_ |= static_cast<std::uint8_t>(bit << count_);
        if (++count_ == 8) flush();
    }
    std::string finish() {
        if (count_ > 0) flush();
        return std::move(bytes_);
    }

private:
    void flush() {
        bytes_ += static_cast<char>(held_);
        held_ = 0;
        count_ = 0;
    }
    std::string bytes_;
    std::uint8_t held_ = 0;
    int count_ = 0;
};

// The longest earlier match for `at` within `window` bytes back, of at most `longest`.
struct Match {
    std::size_t distance = 0, length = 0;
};
Match longestMatch(std::string_view data, std::size_t at, std::size_t window, std::size_t longest) {
    Match best;
    const std::size_t from = at > window ? at - window : 0;
    for (std::size_t start = at; start-- > from && best.length < longest;) {
        std::size_t n = 0;
        while (n < longest && at + n < data.size() && data[start + n] == data[at + n]) ++n;
        if (n > best.length) best = {at - start, n};
        if (at - start > 600 && best.length >= 3) break;  // good enough, and fast
    }
    return best;
}

std::uint8_t byteAt(std::string_view data, std::size_t i) { return static_cast<std::uint8_t>(data[i]); }

// --- Shrink

void putCode(BitWriter& bits, int code, int& width) {
    while (code >= (1 << width)) {
        bits.put(256, width);
        bits.put(1, width);
        ++width;
    }
    bits.put(static_cast<std::uint32_t>(code), width);
}

// --- Implode: the Shannon-Fano codes of a set of bit lengths, highest bit first

struct SfCode {
    std::uint32_t bits = 0;
    int length = 0;
};

std::vector<SfCode> shannonFanoCodes(const std::vector<int>& lengths) {
    std::vector<int> order(lengths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[std::size_t(a)] < lengths[std::size_t(b)]; });
    std::vector<SfCode> codes(lengths.size());
    std::uint32_t code = 0, increment = 0;
    int last = 0;
    for (std::size_t i = order.size(); i-- > 0;) {
        code += increment;
        const int length = lengths[std::size_t(order[i])];
        if (length != last) {
            last = length;
            increment = 1u << (16 - length);
        }
        codes[std::size_t(order[i])] = {code >> (16 - length), length};
    }
    return codes;
}

void putTree(BitWriter& bits, const std::vector<int>& lengths) {
    std::vector<std::uint8_t> runs;
    for (std::size_t i = 0; i < lengths.size();) {
        std::size_t run = 1;
        while (run < 16 && i + run < lengths.size() && lengths[i + run] == lengths[i]) ++run;
        runs.push_back(static_cast<std::uint8_t>((run - 1) << 4 | std::size_t(lengths[i] - 1)));
        i += run;
    }
    bits.put(static_cast<std::uint32_t>(runs.size() - 1), 8);
    for (std::uint8_t run : runs) bits.put(run, 8);
}

void putSf(BitWriter& bits, const SfCode& code) {
    for (int i = code.length - 1; i >= 0; --i) bits.putBit((code.bits >> i) & 1);
}

// Trees of several lengths, in an order that is not the lengths' own.
std::vector<int> literalLengths() {
    std::vector<int> lengths(256);
    for (std::size_t v = 0; v < 256; ++v) lengths[v] = v % 2 == 0 ? 8 : 9;
    return lengths;
}
std::vector<int> lengthLengths() {
    std::vector<int> lengths(64);
    for (std::size_t v = 0; v < 64; ++v) lengths[v] = v % 4 == 0 ? 5 : v % 4 == 1 ? 6 : 7;
    return lengths;
}
std::vector<int> distanceLengths() { return std::vector<int>(64, 6); }

// --- Reduce

int indexBits(std::size_t n) {
    int bits = 1;
    while ((std::size_t(1) << bits) < n) ++bits;
    return bits;
}

// The first stage: runs behind DLE (144), as the bytes the second stage codes.
std::string reduceRuns(std::string_view data, int factor) {
    const std::size_t lengthMask = 0xFFu >> factor;
    const std::size_t window = std::size_t(256) << factor;
    std::string out;
    for (std::size_t at = 0; at < data.size();) {
        const Match m = longestMatch(data, at, window, lengthMask + 255 + 3);
        if (m.length >= 4) {
            const std::size_t len = m.length - 3;
            const std::size_t low = std::min(len, lengthMask);
            out += static_cast<char>(144);
            out += static_cast<char>(((m.distance - 1) >> 8) << (8 - factor) | low);
            if (low == lengthMask) out += static_cast<char>(len - lengthMask);
            out += static_cast<char>((m.distance - 1) & 0xFF);
            at += m.length;
            continue;
        }
        out += data[at];
        if (byteAt(data, at) == 144) out += '\0';
        ++at;
    }
    return out;
}


void le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string shrink(std::string_view data) {
    BitWriter bits;
    if (data.empty()) return bits.finish();
    std::map<std::pair<int, std::uint8_t>, int> codes;
    int next = 257, width = 9;
    int w = byteAt(data, 0);
    for (std::size_t i = 1; i < data.size(); ++i) {
        const auto key = std::make_pair(w, byteAt(data, i));
        if (const auto found = codes.find(key); found != codes.end()) {
            w = found->second;
            continue;
        }
        putCode(bits, w, width);
        if (next < 8192) codes[key] = next++;
        w = byteAt(data, i);
    }
    putCode(bits, w, width);
    return bits.finish();
}

std::string reduce(std::string_view data, int factor) {
    const std::string runs = reduceRuns(data, factor);
    // Each byte's followers: the 32 that follow it most often, most often first.
    std::array<std::array<int, 256>, 256> seen{};
    for (std::size_t i = 0; i < runs.size(); ++i) ++seen[i == 0 ? 0 : byteAt(runs, i - 1)][byteAt(runs, i)];
    std::array<std::vector<std::uint8_t>, 256> followers;
    for (int c = 0; c < 256; ++c) {
        std::vector<int> order(256);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return seen[std::size_t(c)][std::size_t(a)] > seen[std::size_t(c)][std::size_t(b)]; });
        for (int k = 0; k < 32 && seen[std::size_t(c)][std::size_t(order[std::size_t(k)])] > 1; ++k)
            followers[std::size_t(c)].push_back(static_cast<std::uint8_t>(order[std::size_t(k)]));
    }
    BitWriter bits;
    for (int c = 255; c >= 0; --c) {
        bits.put(static_cast<std::uint32_t>(followers[std::size_t(c)].size()), 6);
        for (std::uint8_t f : followers[std::size_t(c)]) bits.put(f, 8);
    }
    std::uint8_t last = 0;
    for (char ch : runs) {
        const auto c = static_cast<std::uint8_t>(ch);
        const auto& set = followers[last];
        if (!set.empty()) {
            const auto found = std::find(set.begin(), set.end(), c);
            if (found != set.end()) {
                bits.putBit(0);
                bits.put(static_cast<std::uint32_t>(found - set.begin()), indexBits(set.size()));
                last = c;
                continue;
            }
            bits.putBit(1);
        }
        bits.put(c, 8);
        last = c;
    }
    return bits.finish();
}

std::string implode(std::string_view data, std::uint16_t flags) {
    const bool literalTree = flags & 4;
    const int lowBits = flags & 2 ? 7 : 6;
    const std::size_t minMatch = literalTree ? 3 : 2;
    const auto literals = shannonFanoCodes(literalLengths());
    const auto lengths = shannonFanoCodes(lengthLengths());
    const auto distances = shannonFanoCodes(distanceLengths());
    BitWriter bits;
    if (literalTree) putTree(bits, literalLengths());
    putTree(bits, lengthLengths());
    putTree(bits, distanceLengths());
    for (std::size_t at = 0; at < data.size();) {
        const Match m = longestMatch(data, at, std::size_t(64) << lowBits, minMatch + 63 + 255);
        if (m.length >= minMatch) {
            const std::size_t d = m.distance - 1, code = m.length - minMatch;
            bits.putBit(0);
            bits.put(static_cast<std::uint32_t>(d & ((1u << lowBits) - 1)), lowBits);
            putSf(bits, distances[d >> lowBits]);
            putSf(bits, lengths[std::min<std::size_t>(code, 63)]);
            if (code >= 63) bits.put(static_cast<std::uint32_t>(code - 63), 8);
            at += m.length;
            continue;
        }
        bits.putBit(1);
        if (literalTree) putSf(bits, literals[byteAt(data, at)]);
        else bits.put(byteAt(data, at), 8);
        ++at;
    }
    return bits.finish();
}

std::string makeOldZip(const std::vector<PackedMember>& members) {
    std::string zip, directory;
    for (const PackedMember& m : members) {
        const std::string packed = m.method == 0 ? m.data
                                   : m.method == 1 ? shrink(m.data)
                                   : m.method <= 5 ? reduce(m.data, m.method - 1)
                                                   : implode(m.data, m.flags);
        const std::uint32_t crc = disc::crc32(m.data);
        const auto offset = static_cast<std::uint32_t>(zip.size());
        std::string common;
        le(common, 10, 2);  // version needed
        le(common, m.flags, 2);
        le(common, m.method, 2);
        le(common, 0, 4);  // time and date
        le(common, crc, 4);
        le(common, static_cast<std::uint32_t>(packed.size()), 4);
        le(common, static_cast<std::uint32_t>(m.data.size()), 4);
        le(common, static_cast<std::uint32_t>(m.name.size()), 2);
        le(common, 0, 2);  // extra field
        zip += "PK\x03\x04" + common + m.name + packed;
        directory += "PK\x01\x02";
        le(directory, 10, 2);  // made by
        directory += common;
        le(directory, 0, 2);  // comment
        le(directory, 0, 4);  // disk, internal attributes
        le(directory, 0, 4);  // external attributes
        le(directory, offset, 4);
        directory += m.name;
    }
    std::string end = "PK\x05\x06";
    le(end, 0, 4);
    le(end, static_cast<std::uint32_t>(members.size()), 2);
    le(end, static_cast<std::uint32_t>(members.size()), 2);
    le(end, static_cast<std::uint32_t>(directory.size()), 4);
    le(end, static_cast<std::uint32_t>(zip.size()), 4);
    le(end, 0, 2);
    return zip + directory + end;
}

}  // namespace rig
