#include "search/listing_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "scan/case_blind_finder.h"
#include "dos/cp437.h"
#include "dos/text_file.h"
#include "search/catalogue_sources.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {

namespace {

constexpr std::string_view kDescriptIon = "DESCRIPT.ION";
// The last bytes of a line that decide it, the one before a name included.
constexpr std::size_t kTailBytes = kDescriptIon.size() + 1;

bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

// The program's upper-casing as a table, for the few bytes looked at per line.
class Upper {
public:
    Upper() {
        for (int b = 0; b < 256; ++b) table_[static_cast<std::size_t>(b)] = dos::upcase(static_cast<char>(b));
        lastOfSource_[static_cast<unsigned char>(kDescriptIon.back())] = true;
        for (std::string_view suffix : kArchiveSuffixes) lastOfSource_[static_cast<unsigned char>(suffix.back())] = true;
    }
    // Whether a name ending in `ch` can be a source: most names are told by their last byte.
    bool mayEndSource(char ch) const { return lastOfSource_[static_cast<unsigned char>(table_[static_cast<unsigned char>(ch)])]; }
    // `text` ends in `upperSuffix`, case-blind.
    bool endsIn(std::string_view text, std::string_view upperSuffix) const {
        if (text.size() < upperSuffix.size()) return false;
        const char* at = text.data() + text.size() - upperSuffix.size();
        for (std::size_t i = 0; i < upperSuffix.size(); ++i)
            if (table_[static_cast<unsigned char>(at[i])] != upperSuffix[i]) return false;
        return true;
    }

private:
    std::array<char, 256> table_{};
    std::array<bool, 256> lastOfSource_{};
};

// Whether the name at the end of a line is a DESCRIPT.ION or an archive, from the line's
// last bytes: `tail`, which is the whole line when it is shorter than kTailBytes. Every
// such name has its dot three or four bytes before the end.
bool nameIsSource(std::string_view tail, bool archives) {
    static const Upper upper;
    const std::size_t n = tail.size();
    if (n < 3 || !upper.mayEndSource(tail[n - 1]) || (tail[n - 3] != '.' && (n < 4 || tail[n - 4] != '.'))) return false;
    if (upper.endsIn(tail, kDescriptIon) && (n == kDescriptIon.size() || isSeparator(tail[n - kDescriptIon.size() - 1])))
        return true;
    if (!archives) return false;
    for (std::string_view suffix : kArchiveSuffixes)
        if (n > suffix.size() && upper.endsIn(tail, suffix) && !isSeparator(tail[n - suffix.size() - 1])) return true;
    return false;
}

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
    Check(dos::Reader& listing, bool archives, std::size_t blockSize)
        : listing_(listing), archives_(archives), filesBbs_("FILES.BBS"),
          buffer_(std::max(blockSize, 2 * kTailBytes)) {}

    bool run() {
        for (;;) {
            const std::size_t got = listing_.read(buffer_.data() + carried_, buffer_.size() - carried_);
            const char* begin = buffer_.data();
            const char* end = begin + carried_ + got;
            const char* mark = static_cast<const char*>(std::memchr(begin + carried_, dos::kEndOfText, got));
            const bool last = got == 0 || mark;
            if (mark) end = mark;
            if (filesBbs_.find(begin, end) != end || linesName(begin, end, last)) return true;
            if (last) return false;
            carry(begin, end);
        }
    }

private:
    // The lines ending in [begin, end), and at the end the last one when the text ends
    // there. The text has no 0x1A before `end`.
    bool linesName(const char* begin, const char* end, bool textEnds) {
        const char* lineStart = begin;
        if (forEachLineEnd(begin, end, [&](const char* lineEnd) {
                if (nameIsSource(tailOf(lineStart, lineEnd), archives_)) return true;
                lineStart = lineEnd + 1;
                return false;
            }))
            return true;
        return textEnds && nameIsSource(tailOf(lineStart, end), archives_);
    }

    static std::string_view tailOf(const char* lineStart, const char* lineEnd) {
        const auto length = static_cast<std::size_t>(lineEnd - lineStart);
        return std::string_view(lineEnd - std::min(length, kTailBytes), std::min(length, kTailBytes));
    }

    // Keeps the last bytes of the unfinished line at the buffer's start: enough to judge
    // its name, and for a FILES.BBS across the block end. A line continued has at least
    // kTailBytes of them, so a shorter tail is always a whole line.
    void carry(const char* begin, const char* end) {
        const char* lastEnd = end;
        while (lastEnd > begin && !isLineEnd(lastEnd[-1])) --lastEnd;
        carried_ = std::min(static_cast<std::size_t>(end - lastEnd), kTailBytes);
        std::memmove(buffer_.data(), end - carried_, carried_);
    }

    dos::Reader& listing_;
    const bool archives_;
    const scan::CaseBlindFinder filesBbs_;
    std::vector<char> buffer_;
    std::size_t carried_ = 0;  // bytes of the open line at the buffer's start
};

}  // namespace

bool listingNamesSource(dos::Reader& listing, bool archives, std::size_t blockSize) {
    return Check(listing, archives, blockSize).run();
}

}  // namespace search
