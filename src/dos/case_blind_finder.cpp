#include "dos/case_blind_finder.h"

#include <cstdint>

#include "dos/cp437.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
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

using Probe = CaseBlindFinder::Probe;

// What the vector scan compares: the two probes and, where watched, the mark at the start
// position itself.
struct Probes {
    Probe rare, second;
    bool watchMark;
    unsigned char mark;
};

// A vector scan moves `at` on, one vector's width of start positions at a time, to the
// first group that holds a candidate, and returns the group's mask (bit i: start at + i);
// or 0, with `at` at the first start it did not look at: the vectors it loads never reach
// past `lastStart` plus the term's length.
#if defined(__x86_64__)
__attribute__((target("avx2"))) std::uint32_t nextCandidatesAvx2(const char*& at, const char* lastStart, const Probes& q) {
    const __m256i ra = _mm256_set1_epi8(static_cast<char>(q.rare.a));
    const __m256i rb = _mm256_set1_epi8(static_cast<char>(q.rare.b));
    const __m256i sa = _mm256_set1_epi8(static_cast<char>(q.second.a));
    const __m256i sb = _mm256_set1_epi8(static_cast<char>(q.second.b));
    const __m256i mark = _mm256_set1_epi8(static_cast<char>(q.mark));
    for (const char* p = at; lastStart - p >= 31; p += 32) {
        const __m256i one = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + q.rare.offset));
        const __m256i two = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + q.second.offset));
        __m256i hit = _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(one, ra), _mm256_cmpeq_epi8(one, rb)),
                                       _mm256_or_si256(_mm256_cmpeq_epi8(two, sa), _mm256_cmpeq_epi8(two, sb)));
        if (q.watchMark)
            hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), mark));
        if (const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(hit))) {
            at = p;
            return mask;
        }
        at = p + 32;
    }
    return 0;
}
#endif

#if defined(__SSE2__)
std::uint32_t nextCandidatesSse2(const char*& at, const char* lastStart, const Probes& q) {
    const __m128i ra = _mm_set1_epi8(static_cast<char>(q.rare.a));
    const __m128i rb = _mm_set1_epi8(static_cast<char>(q.rare.b));
    const __m128i sa = _mm_set1_epi8(static_cast<char>(q.second.a));
    const __m128i sb = _mm_set1_epi8(static_cast<char>(q.second.b));
    const __m128i mark = _mm_set1_epi8(static_cast<char>(q.mark));
    for (const char* p = at; lastStart - p >= 15; p += 16) {
        const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + q.rare.offset));
        const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + q.second.offset));
        __m128i hit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(one, ra), _mm_cmpeq_epi8(one, rb)),
                                    _mm_or_si128(_mm_cmpeq_epi8(two, sa), _mm_cmpeq_epi8(two, sb)));
        if (q.watchMark) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), mark));
        if (const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hit))) {
            at = p;
            return mask;
        }
        at = p + 16;
    }
    return 0;
}
#endif

using VectorScan = std::uint32_t (*)(const char*&, const char*, const Probes&);

struct Vector {
    VectorScan scan = nullptr;
    std::size_t width = 0;
};

// The widest vector scan this processor runs, chosen once.
Vector vectorScan() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return {nextCandidatesAvx2, 32};
#endif
#if defined(__SSE2__)
    return {nextCandidatesSse2, 16};
#else
    return {};
#endif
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

const char* CaseBlindFinder::search(const char* begin, const char* end, bool watchMark, unsigned char mark) const {
    const std::size_t m = term_.size();
    if (m == 0) return begin;
    const auto length = static_cast<std::size_t>(end - begin);
    if (length < m && !watchMark) return end;
    const char* p = begin;
    // Start positions at or before it can hold the term; past it only the mark is looked for.
    const char* lastStart = length >= m ? end - m : nullptr;
    static const Vector vector = vectorScan();
    if (vector.scan && lastStart) {
        const Probes probes{rare_, second_, watchMark, mark};
        while (std::uint32_t mask = vector.scan(p, lastStart, probes)) {
            for (; mask != 0; mask &= mask - 1) {
                const char* at = p + __builtin_ctz(mask);
                if ((watchMark && static_cast<unsigned char>(*at) == mark) || matchesAt(at)) return at;
            }
            p += vector.width;
        }
    }
    for (; p < end; ++p) {
        if (watchMark && static_cast<unsigned char>(*p) == mark) return p;
        if (lastStart && p <= lastStart && matchesAt(p)) return p;
    }
    return end;
}

}  // namespace dos
