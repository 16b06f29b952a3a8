#include "dos/case_blind_finder.h"

#include "dos/cp437.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dos {

namespace {

// The other byte that upper-cases to `upper` (its lower-case letter), or `upper` itself.
unsigned char partnerOf(unsigned char upper, const std::array<unsigned char, 256>& table) {
    for (int b = 0; b < 256; ++b)
        if (b != upper && table[static_cast<std::size_t>(b)] == upper) return static_cast<unsigned char>(b);
    return upper;
}

// How common an upper-cased byte is in description texts and path listings, roughly:
// blanks and path separators and the letters of English and German words most, then
// digits and punctuation, rare letters, the rest.
int commonness(unsigned char upper) {
    static constexpr std::string_view kByFrequency = " \\ETAONISRHLDCUM0123456789.-/:,()FGPYBWVKJXQZ";
    const std::size_t rank = kByFrequency.find(static_cast<char>(upper));
    if (rank != std::string_view::npos) return 100 - static_cast<int>(rank);
    return upper < 0x80 ? 20 : 10;
}

}  // namespace

CaseBlindFinder::CaseBlindFinder(std::string_view term) {
    for (int b = 0; b < 256; ++b)
        upper_[static_cast<std::size_t>(b)] = static_cast<unsigned char>(upcase(static_cast<char>(b)));
    term_.reserve(term.size());
    for (char ch : term) term_ += static_cast<char>(upper_[static_cast<unsigned char>(ch)]);
    if (term_.empty()) return;
    auto rarest = [&](std::size_t skip) {
        std::size_t best = skip == 0 && term_.size() > 1 ? 1 : 0;
        for (std::size_t i = 0; i < term_.size(); ++i)
            if (i != skip && commonness(static_cast<unsigned char>(term_[i])) < commonness(static_cast<unsigned char>(term_[best])))
                best = i;
        const auto upper = static_cast<unsigned char>(term_[best]);
        return Probe{best, upper, partnerOf(upper, upper_)};
    };
    rare_ = rarest(term_.size());
    second_ = term_.size() > 1 ? rarest(rare_.offset) : rare_;
}

bool CaseBlindFinder::matchesAt(const char* at) const {
    for (std::size_t k = 0; k < term_.size(); ++k)
        if (upper_[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(term_[k])) return false;
    return true;
}

const char* CaseBlindFinder::find(const char* begin, const char* end) const {
    const std::size_t m = term_.size();
    if (m == 0) return begin;
    if (static_cast<std::size_t>(end - begin) < m) return end;
    const char* p = begin;
    const char* lastStart = end - m;  // the last position a match can start at
#if defined(__SSE2__)
    // Sixteen start positions at a time: both probe bytes must fit.
    const __m128i ra = _mm_set1_epi8(static_cast<char>(rare_.a));
    const __m128i rb = _mm_set1_epi8(static_cast<char>(rare_.b));
    const __m128i sa = _mm_set1_epi8(static_cast<char>(second_.a));
    const __m128i sb = _mm_set1_epi8(static_cast<char>(second_.b));
    while (lastStart - p >= 15) {
        const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + rare_.offset));
        const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + second_.offset));
        const __m128i oneHit = _mm_or_si128(_mm_cmpeq_epi8(one, ra), _mm_cmpeq_epi8(one, rb));
        const __m128i twoHit = _mm_or_si128(_mm_cmpeq_epi8(two, sa), _mm_cmpeq_epi8(two, sb));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(oneHit, twoHit)));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (matchesAt(p + bit)) return p + bit;
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p <= lastStart; ++p) {
        const auto ch = static_cast<unsigned char>(p[rare_.offset]);
        if ((ch == rare_.a || ch == rare_.b) && matchesAt(p)) return p;
    }
    return end;
}

}  // namespace dos
