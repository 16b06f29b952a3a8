#include "disc/arc_unpack.h"

#include <array>
#include <cstdint>

#include "disc/unpacked_output.h"

namespace disc {

namespace {

constexpr int kStored = 2, kPacked = 3, kSqueezed = 4, kCrunched = 8, kSquashed = 9;
constexpr int kRunMark = 0x90;

// Runs: 0x90 and a count repeats the byte before it to that count in all; 0x90 0 is 0x90.
class RunExpander {
public:
    explicit RunExpander(UnpackedOutput& out) : out_(out) {}

    void feed(int c) {
        if (afterMark_) {
            afterMark_ = false;
            if (c == 0) {
                put(kRunMark);
                return;
            }
            for (int i = 1; i < c; ++i) out_.put(static_cast<char>(last_));
            return;
        }
        if (c == kRunMark) afterMark_ = true;
        else put(c);
    }

private:
    void put(int c) {
        out_.put(static_cast<char>(c));
        last_ = c;
    }
    UnpackedOutput& out_;
    int last_ = 0;
    bool afterMark_ = false;
};

std::optional<std::string> finished(UnpackedOutput& out) {
    if (!out.full()) return std::nullopt;
    return std::move(out.text());
}

std::optional<std::string> unpackBytes(MemberBytes& packed, std::size_t size, bool runs) {
    UnpackedOutput out(size);
    RunExpander expander(out);
    for (int c; !out.full() && (c = packed.next()) >= 0;) {
        if (runs) expander.feed(c);
        else out.put(static_cast<char>(c));
    }
    return finished(out);
}

// Squeezed: the node count and the nodes (two 16-bit children each, a negative child is
// the leaf of value -child - 1, 256 ending the data), then the codes, lowest bit first.
std::optional<std::string> unsqueeze(MemberBytes& packed, std::size_t size) {
    constexpr int kEnd = 256, kMostNodes = 256;
    LsbBits bits(packed);
    const int nodes = static_cast<int>(bits.read(16));
    if (nodes > kMostNodes) return std::nullopt;
    std::array<std::array<int, 2>, kMostNodes> child{};
    for (int n = 0; n < nodes; ++n)
        for (int& c : child[std::size_t(n)]) c = static_cast<std::int16_t>(bits.read(16));
    UnpackedOutput out(size);
    RunExpander expander(out);
    while (!out.full() && nodes > 0) {
        int node = 0;
        while (node >= 0) {
            if (node >= nodes || bits.overrun()) return std::nullopt;
            node = child[std::size_t(node)][bits.read(1)];
        }
        const int value = -node - 1;
        if (value == kEnd) break;
        if (value > kEnd) return std::nullopt;
        expander.feed(value);
    }
    return finished(out);
}

// LZW codes as the Unix compress of the time read them: lowest bit first, in groups of as
// many bytes as a code has bits; when the width changes, the rest of a group is skipped.
class CodeGroups {
public:
    explicit CodeGroups(MemberBytes& packed) : packed_(packed) {}

    // The next code, or -1 at the end.
    int next(int width, bool newGroup) {
        if (newGroup || offset_ >= size_) {
            int got = 0;
            while (got < width) {
                const int c = packed_.next();
                if (c < 0) break;
                group_[std::size_t(got++)] = static_cast<std::uint8_t>(c);
            }
            if (got == 0) return -1;
            offset_ = 0;
            size_ = got * 8 - (width - 1);
            if (size_ <= 0) return -1;
        }
        int code = 0;
        for (int i = 0; i < width; ++i, ++offset_)
            code |= ((group_[std::size_t(offset_ / 8)] >> (offset_ % 8)) & 1) << i;
        return code;
    }

private:
    MemberBytes& packed_;
    std::array<std::uint8_t, 16> group_{};
    int offset_ = 0, size_ = 0;
};

// Crunched and squashed: LZW from 9 bits up to `widest`, 256 clearing the table.
template <class Sink>
bool unLzw(MemberBytes& packed, int widest, UnpackedOutput& out, Sink& sink) {
    constexpr int kFirstWidth = 9, kClear = 256, kFirst = 257;
    const int mostCodes = 1 << widest;
    std::array<std::uint16_t, 1 << 13> prefix{};
    std::array<std::uint8_t, 1 << 13> suffix{};
    std::array<std::uint8_t, 1 << 13> stack{};
    CodeGroups codes(packed);
    int width = kFirstWidth, widthLimit = (1 << kFirstWidth) - 1, free = kFirst;
    bool newGroup = false;
    const auto nextCode = [&] {
        if (free > widthLimit && width < widest) {
            ++width;
            widthLimit = width == widest ? mostCodes : (1 << width) - 1;
            newGroup = true;
        }
        const int code = codes.next(width, newGroup);
        newGroup = false;
        return code;
    };
    int old = nextCode();
    if (old < 0) return true;
    if (old >= 256) return false;
    int first = old;
    sink(first);
    for (int code; !out.full() && (code = nextCode()) >= 0;) {
        if (code == kClear) {
            free = kFirst - 1;
            width = kFirstWidth;
            widthLimit = (1 << kFirstWidth) - 1;
            newGroup = true;
            if ((code = nextCode()) < 0) break;
        }
        const int incoming = code;
        std::size_t depth = 0;
        if (code > free) return false;
        if (code == free) {
            stack[depth++] = static_cast<std::uint8_t>(first);
            code = old;
        }
        while (code >= 256) {
            if (depth == stack.size() - 1 || code >= free) return false;
            stack[depth++] = suffix[std::size_t(code)];
            code = prefix[std::size_t(code)];
        }
        first = code;
        stack[depth++] = static_cast<std::uint8_t>(first);
        while (depth > 0) sink(stack[--depth]);
        if (free < mostCodes) {
            prefix[std::size_t(free)] = static_cast<std::uint16_t>(old);
            suffix[std::size_t(free)] = static_cast<std::uint8_t>(first);
            ++free;
        }
        old = incoming;
    }
    return true;
}

std::optional<std::string> unpackLzw(MemberBytes& packed, std::size_t size, bool crunched) {
    UnpackedOutput out(size);
    RunExpander expander(out);
    int widest = 13;
    if (crunched) {
        widest = packed.next();
        if (widest < 9 || widest > 13) return std::nullopt;
    }
    const auto toRuns = [&](int c) { expander.feed(c); };
    const auto plain = [&](int c) { out.put(static_cast<char>(c)); };
    const bool whole = crunched ? unLzw(packed, widest, out, toRuns) : unLzw(packed, widest, out, plain);
    if (!whole) return std::nullopt;
    return finished(out);
}

}  // namespace

std::optional<std::string> unpackArc(MemberBytes& packed, int method, std::size_t size) {
    switch (method) {
    case kStored: return unpackBytes(packed, size, false);
    case kPacked: return unpackBytes(packed, size, true);
    case kSqueezed: return unsqueeze(packed, size);
    case kCrunched: return unpackLzw(packed, size, true);
    case kSquashed: return unpackLzw(packed, size, false);
    default: return std::nullopt;
    }
}

}  // namespace disc
