#include "search/listing_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "scan/case_blind_finder.h"
#include "dos/cp437.h"
#include "dos/text_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {

namespace {

bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Whether the `upper.size()` bytes at `at` are `upper`, case-blind.
bool isAtCaseBlind(const char* at, std::string_view upper) {
    for (std::size_t i = 0; i < upper.size(); ++i)
        if (dos::upcase(at[i]) != upper[i]) return false;
    return true;
}

bool endsInCaseBlind(std::string_view text, std::string_view upper) {
    return text.size() >= upper.size() && isAtCaseBlind(text.data() + text.size() - upper.size(), upper);
}

// The bytes that only they themselves upper-case to (a dot, a digit): found by memchr alone.
constexpr std::array<bool, 256> onlyItselfTable() {
    std::array<bool, 256> only{};
    for (int c = 0; c < 256; ++c) only[std::size_t(c)] = true;
    for (int c = 0; c < 256; ++c)
        if (const auto upper = static_cast<unsigned char>(dos::detail::kUpcase[std::size_t(c)]); upper != c)
            only[upper] = only[std::size_t(c)] = false;
    return only;
}
constexpr std::array<bool, 256> kOnlyItself = onlyItselfTable();

// Asked of every listing line: compares in place, without an upper-cased copy of the line,
// and where the name has a byte only itself upper-cases to, only where that byte stands.
bool containsCaseBlind(std::string_view text, std::string_view upper) {
    if (upper.size() > text.size()) return false;
    const char* const last = text.data() + text.size() - upper.size();  // the last place it may start
    std::size_t anchor = 0;
    while (anchor < upper.size() && !kOnlyItself[static_cast<unsigned char>(upper[anchor])]) ++anchor;
    if (anchor == upper.size()) {
        for (const char* at = text.data(); at <= last; ++at)
            if (isAtCaseBlind(at, upper)) return true;
        return false;
    }
    for (const char* at = text.data(); at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at + anchor, upper[anchor], std::size_t(last - at) + 1));
        if (!at) return false;
        at -= anchor;
        if (isAtCaseBlind(at, upper)) return true;
    }
    return false;
}

// The byte before a name of `length` bytes at the end of `line` is a separator, or there is none.
bool startsAName(std::string_view line, std::size_t length) {
    return line.size() == length || isSeparator(line[line.size() - length - 1]);
}

}  // namespace

bool lineNames(const SourceName& name, std::string_view line) {
    const std::size_t length = name.upper.size();
    switch (name.rule) {
        case SourceName::Rule::Anywhere:
            return containsCaseBlind(line, name.upper);
        case SourceName::Rule::WholeName:
            return endsInCaseBlind(line, name.upper) && startsAName(line, length);
        case SourceName::Rule::Suffix:
            return endsInCaseBlind(line, name.upper) && !startsAName(line, length);
    }
    return false;
}

namespace {

// The names that end a line, with what rules most lines out before any of them is tried:
// the last byte, and a dot where one of the names has its dot.
class EndNames {
public:
    explicit EndNames(std::span<const SourceName> names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const SourceName& name = names[i];
            if (name.rule == SourceName::Rule::Anywhere) continue;
            names_.push_back({name, NameSet{1} << i});
            lastByte_[static_cast<unsigned char>(name.upper.back())] = true;
            for (std::size_t fromEnd = 1; fromEnd <= name.upper.size(); ++fromEnd)
                if (name.upper[name.upper.size() - fromEnd] == '.') dotsFromEnd_ |= std::uint64_t{1} << fromEnd;
            tailBytes_ = std::max(tailBytes_, name.upper.size() + 1);
        }
    }

    // The bytes of a line's end that decide it, the one before a name included.
    std::size_t tailBytes() const { return tailBytes_; }

    // The names the line whose last bytes are `tail` (the whole line when it is shorter
    // than tailBytes) ends in.
    NameSet endingIn(std::string_view tail) const {
        const std::size_t n = tail.size();
        if (n == 0 || !lastByte_[static_cast<unsigned char>(dos::upcase(tail[n - 1]))] || !dotWhereANameHasOne(tail)) return 0;
        NameSet found = 0;
        for (const auto& [name, bit] : names_)
            if (lineNames(name, tail)) found |= bit;
        return found;
    }

private:
    bool dotWhereANameHasOne(std::string_view tail) const {
        for (std::uint64_t dots = dotsFromEnd_; dots != 0; dots &= dots - 1) {
            const auto fromEnd = static_cast<std::size_t>(__builtin_ctzll(dots));
            if (fromEnd <= tail.size() && tail[tail.size() - fromEnd] == '.') return true;
        }
        return false;
    }

    std::vector<std::pair<SourceName, NameSet>> names_;
    std::array<bool, 256> lastByte_{};  // by upper-cased byte
    std::uint64_t dotsFromEnd_ = 0;     // bit k: some name has its dot k bytes before the line end
    std::size_t tailBytes_ = 1;
};
static_assert(kLongestEndName < 64, "the dots' places from the end fit one word");

// Calls `onEnd` for each line end (CR, LF) in [from, to), in order, until it returns true.
template <class OnEnd>
bool forEachLineEnd(const char* from, const char* to, OnEnd onEnd) {
    const char* p = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; to - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
             mask != 0; mask &= mask - 1)
            if (onEnd(p + __builtin_ctz(mask))) return true;
    }
#endif
    for (; p < to; ++p)
        if ((*p == '\r' || *p == '\n') && onEnd(p)) return true;
    return false;
}

class Check {
public:
    Check(dos::Reader& listing, std::span<const SourceName> names, const std::function<bool(NameSet)>& enough,
          std::size_t blockSize)
        : listing_(listing), enough_(enough), endNames_(names) {
        std::size_t longestAnywhere = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].rule != SourceName::Rule::Anywhere) continue;
            anywhere_.push_back({scan::CaseBlindFinder(names[i].upper), NameSet{1} << i});
            longestAnywhere = std::max(longestAnywhere, names[i].upper.size());
        }
        // A name found anywhere may stand across a block's end, all but its last byte before it.
        carriedBytes_ = std::max(endNames_.tailBytes(), longestAnywhere);
        buffer_.resize(std::max(blockSize, 2 * carriedBytes_));
    }

    NameSet run() {
        for (;;) {
            const std::size_t got = listing_.read(buffer_.data() + carried_, buffer_.size() - carried_);
            const char* begin = buffer_.data();
            const char* end = begin + carried_ + got;
            const char* mark = static_cast<const char*>(std::memchr(begin + carried_, dos::kEndOfText, got));
            const bool last = got == 0 || mark;
            if (mark) end = mark;
            if (foundAnywhere(begin, end) || linesName(begin, end, last) || last) return found_;
            carry(begin, end);
        }
    }

private:
    // Adds `names` to those found; true when that is enough.
    bool add(NameSet names) {
        if ((names & ~found_) == 0) return false;
        found_ |= names;
        return enough_(found_);
    }

    bool foundAnywhere(const char* begin, const char* end) {
        for (const auto& [finder, bit] : anywhere_)
            if ((found_ & bit) == 0 && finder.find(begin, end) != end && add(bit)) return true;
        return false;
    }

    // The lines ending in [begin, end), and at the end the last one when the text ends
    // there. The text has no 0x1A before `end`.
    bool linesName(const char* begin, const char* end, bool textEnds) {
        const char* lineStart = begin;
        if (forEachLineEnd(begin, end, [&](const char* lineEnd) {
                if (add(endNames_.endingIn(tailOf(lineStart, lineEnd)))) return true;
                lineStart = lineEnd + 1;
                return false;
            }))
            return true;
        return textEnds && add(endNames_.endingIn(tailOf(lineStart, end)));
    }

    std::string_view tailOf(const char* lineStart, const char* lineEnd) const {
        const std::size_t length = std::min(static_cast<std::size_t>(lineEnd - lineStart), endNames_.tailBytes());
        return std::string_view(lineEnd - length, length);
    }

    // Keeps the last bytes of the unfinished line at the buffer's start: enough to judge
    // its name, and for a name found anywhere across the block end. A line continued has
    // at least the tail's bytes of them, so a shorter tail is always a whole line.
    void carry(const char* begin, const char* end) {
        const char* lastEnd = end;
        while (lastEnd > begin && !isLineEnd(lastEnd[-1])) --lastEnd;
        carried_ = std::min(static_cast<std::size_t>(end - lastEnd), carriedBytes_);
        std::memmove(buffer_.data(), end - carried_, carried_);
    }

    dos::Reader& listing_;
    const std::function<bool(NameSet)>& enough_;
    const EndNames endNames_;
    std::vector<std::pair<scan::CaseBlindFinder, NameSet>> anywhere_;
    NameSet found_ = 0;
    std::size_t carriedBytes_ = 0;
    std::vector<char> buffer_;
    std::size_t carried_ = 0;  // bytes of the open line at the buffer's start
};

}  // namespace

NameSet namesInListing(dos::Reader& listing, std::span<const SourceName> names, const std::function<bool(NameSet)>& enough,
                       std::size_t blockSize) {
    return Check(listing, names, enough, blockSize).run();
}

}  // namespace search
