// Shrink: LZW codes of 9 to 13 bits, lowest bit first. The code 256 is followed by 1 (the
// codes grow by one bit) or 2 (every leaf of the code tree is freed, to be used again from
// the lowest code up). There is no full clear.
#include <array>
#include <cstdint>

#include "disc/unpacked_output.h"
#include "disc/zip_old_methods.h"

namespace disc {

namespace {

constexpr int kFirstWidth = 9, kLastWidth = 13;
constexpr int kCodes = 1 << kLastWidth;
constexpr int kControl = 256, kFirstFree = 257;
constexpr int kGrow = 1, kPartialClear = 2;
constexpr std::int16_t kFree = -1;

class CodeTable {
public:
    CodeTable() {
        prefix_.fill(kFree);
        for (int c = 0; c < 256; ++c) suffix_[static_cast<std::size_t>(c)] = static_cast<char>(c);
    }

    bool defined(int code) const { return code < 256 || (code >= kFirstFree && prefix_[std::size_t(code)] != kFree); }
    int nextFree() const { return next_; }

    void add(int prefix, char last) {
        if (next_ >= kCodes) return;  // the table is full until a partial clear
        prefix_[std::size_t(next_)] = static_cast<std::int16_t>(prefix);
        suffix_[std::size_t(next_)] = last;
        findNextFree(next_ + 1);
    }

    void clearLeaves() {
        std::array<bool, kCodes> parent{};
        for (int c = kFirstFree; c < kCodes; ++c)
            if (prefix_[std::size_t(c)] != kFree) parent[std::size_t(prefix_[std::size_t(c)])] = true;
        for (int c = kFirstFree; c < kCodes; ++c)
            if (!parent[std::size_t(c)]) prefix_[std::size_t(c)] = kFree;
        findNextFree(kFirstFree);
    }

    // The string of a defined code, written into `stack` from its end; its length, or 0 for
    // a chain that loops (only damaged data makes one).
    std::size_t spell(int code, std::array<char, kCodes>& stack) const {
        std::size_t at = stack.size();
        while (code >= kFirstFree) {
            if (at == 1) return 0;
            stack[--at] = suffix_[std::size_t(code)];
            code = prefix_[std::size_t(code)];
            if (code == kFree || code == kControl) return 0;
        }
        stack[--at] = static_cast<char>(code);
        return stack.size() - at;
    }

private:
    void findNextFree(int from) {
        next_ = from;
        while (next_ < kCodes && prefix_[std::size_t(next_)] != kFree) ++next_;
    }

    std::array<std::int16_t, kCodes> prefix_;
    std::array<char, kCodes> suffix_{};
    int next_ = kFirstFree;
};

}  // namespace

std::optional<std::string> unshrink(MemberBytes& packed, std::size_t size) {
    LsbBits bits(packed);
    UnpackedOutput out(size);
    CodeTable table;
    std::array<char, kCodes> stack;
    int width = kFirstWidth, previous = -1;
    while (!out.full()) {
        const int code = static_cast<int>(bits.read(width));
        if (bits.overrun()) return std::nullopt;
        if (code == kControl) {
            const int what = static_cast<int>(bits.read(width));
            if (what == kGrow && width < kLastWidth) ++width;
            else if (what == kPartialClear) table.clearLeaves();
            else return std::nullopt;
            continue;
        }
        if (previous < 0) {
            if (code >= 256) return std::nullopt;
            out.put(static_cast<char>(code));
            previous = code;
            continue;
        }
        std::size_t length = 0;
        if (table.defined(code)) {
            length = table.spell(code, stack);
            if (length == 0) return std::nullopt;
            table.add(previous, stack[stack.size() - length]);
        } else if (code == table.nextFree()) {  // the code being defined: previous + its first byte
            const std::size_t before = table.spell(previous, stack);
            if (before == 0) return std::nullopt;
            table.add(previous, stack[stack.size() - before]);
            length = table.spell(code, stack);
            if (length == 0) return std::nullopt;
        } else {
            return std::nullopt;
        }
        for (std::size_t i = stack.size() - length; i < stack.size(); ++i) out.put(stack[i]);
        previous = code;
    }
    return std::move(out.text());
}

}  // namespace disc
