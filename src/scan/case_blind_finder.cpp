#include "scan/case_blind_finder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dos/cp437.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>)
// The header is written for C, whose _Bool GCC also knows in C++ and clang does not.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#endif

namespace scan {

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

// A probe as the vector scans compare it. Where its two bytes differ in one bit only (the
// letters a-z) or not at all, setting that bit makes one compare do for both.
struct VectorProbe {
    std::size_t offset;
    unsigned char a, b;    // the two bytes
    unsigned char fold;    // the bits they differ in: one, or none, where foldable
    unsigned char folded;  // then either byte with that bit set

    explicit VectorProbe(const Probe& probe)
        : offset(probe.offset), a(probe.a), b(probe.b), fold(static_cast<unsigned char>(probe.a ^ probe.b)),
          folded(static_cast<unsigned char>(probe.a | fold)) {}
    bool foldable() const { return (fold & (fold - 1)) == 0; }
};

// What a vector scan compares: the two probes and, where watched, the mark. The mark is
// compared in the bytes loaded for the rare probe, so a mark at position x shows as the
// candidate x minus the rare probe's offset.
struct Probes {
    VectorProbe rare, second;
    unsigned char mark;
};

// A vector scan moves `at` on, one vector's width of start positions at a time, to the
// first group that holds a candidate, and returns the group's mask (bit i: start at + i);
// or 0, with `at` at the first start it did not look at: the vectors it loads never reach
// past `lastStart` plus the term's length. Two groups are looked at per round, and their
// masks are only taken apart when the round holds a candidate: most rounds hold none.
// `Folded`: both probes are foldable. `WatchMark`: the mark is looked for too.
#if defined(__x86_64__)
template <bool WatchMark, bool Folded>
__attribute__((target("avx512f,avx512bw"))) std::uint64_t nextCandidatesAvx512(const char*& at, const char* lastStart,
                                                                              const Probes& q) {
    const auto set = [&](unsigned char byte) __attribute__((target("avx512f,avx512bw"))) { return _mm512_set1_epi8(static_cast<char>(byte)); };
    const __m512i ra = set(Folded ? q.rare.folded : q.rare.a), rb = set(q.rare.b), rf = set(q.rare.fold);
    const __m512i sa = set(Folded ? q.second.folded : q.second.a), sb = set(q.second.b), sf = set(q.second.fold);
    const __m512i mark = set(q.mark);
    const std::size_t rareAt = q.rare.offset, secondAt = q.second.offset;
    // The masks stay in mask registers, and the second probe is only compared where the
    // first matched: mask register logic is what limits this loop.
    const auto candidates = [&](const char* p) __attribute__((target("avx512f,avx512bw"))) {
        const __m512i one = _mm512_loadu_si512(p + rareAt);
        const __m512i two = _mm512_loadu_si512(p + secondAt);
        __mmask64 hit;
        if constexpr (Folded) {
            hit = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(_mm512_or_si512(one, rf), ra), _mm512_or_si512(two, sf), sa);
        } else {
            const __mmask64 first = _kor_mask64(_mm512_cmpeq_epi8_mask(one, ra), _mm512_cmpeq_epi8_mask(one, rb));
            hit = _kor_mask64(_mm512_mask_cmpeq_epi8_mask(first, two, sa), _mm512_mask_cmpeq_epi8_mask(first, two, sb));
        }
        if constexpr (WatchMark) hit = _kor_mask64(hit, _mm512_cmpeq_epi8_mask(one, mark));
        return hit;
    };
    const char* p = at;
    for (; lastStart - p >= 127; p += 128) {
        const __mmask64 low = candidates(p);
        const __mmask64 high = candidates(p + 64);
        if (_kortestz_mask64_u8(low, high)) continue;
        const auto lowMask = static_cast<std::uint64_t>(_cvtmask64_u64(low));
        at = lowMask ? p : p + 64;
        return lowMask ? lowMask : static_cast<std::uint64_t>(_cvtmask64_u64(high));
    }
    for (; lastStart - p >= 63; p += 64) {
        if (const auto mask = static_cast<std::uint64_t>(_cvtmask64_u64(candidates(p)))) {
            at = p;
            return mask;
        }
    }
    at = p;
    return 0;
}

template <bool WatchMark, bool Folded>
__attribute__((target("avx2"))) std::uint64_t nextCandidatesAvx2(const char*& at, const char* lastStart, const Probes& q) {
    const auto set = [&](unsigned char byte) __attribute__((target("avx2"))) { return _mm256_set1_epi8(static_cast<char>(byte)); };
    const __m256i ra = set(Folded ? q.rare.folded : q.rare.a), rb = set(q.rare.b), rf = set(q.rare.fold);
    const __m256i sa = set(Folded ? q.second.folded : q.second.a), sb = set(q.second.b), sf = set(q.second.fold);
    const __m256i mark = set(q.mark);
    const std::size_t rareAt = q.rare.offset, secondAt = q.second.offset;
    const auto candidates = [&](const char* p) __attribute__((target("avx2"))) {
        const __m256i one = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + rareAt));
        const __m256i two = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + secondAt));
        __m256i hit;
        if constexpr (Folded)
            hit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(one, rf), ra), _mm256_cmpeq_epi8(_mm256_or_si256(two, sf), sa));
        else
            hit = _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(one, ra), _mm256_cmpeq_epi8(one, rb)),
                                   _mm256_or_si256(_mm256_cmpeq_epi8(two, sa), _mm256_cmpeq_epi8(two, sb)));
        if constexpr (WatchMark) hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(one, mark));
        return hit;
    };
    const char* p = at;
    for (; lastStart - p >= 63; p += 64) {
        const __m256i low = candidates(p);
        const __m256i high = candidates(p + 32);
        const __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any)) continue;
        at = p;
        if (const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) return mask;
        at = p + 32;
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(high));
    }
    for (; lastStart - p >= 31; p += 32) {
        if (const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(candidates(p)))) {
            at = p;
            return mask;
        }
    }
    at = p;
    return 0;
}
#endif

#if defined(__SSE2__)
template <bool WatchMark, bool Folded>
std::uint64_t nextCandidatesSse2(const char*& at, const char* lastStart, const Probes& q) {
    const auto set = [&](unsigned char byte) { return _mm_set1_epi8(static_cast<char>(byte)); };
    const __m128i ra = set(Folded ? q.rare.folded : q.rare.a), rb = set(q.rare.b), rf = set(q.rare.fold);
    const __m128i sa = set(Folded ? q.second.folded : q.second.a), sb = set(q.second.b), sf = set(q.second.fold);
    const __m128i mark = set(q.mark);
    const std::size_t rareAt = q.rare.offset, secondAt = q.second.offset;
    const char* p = at;
    for (; lastStart - p >= 15; p += 16) {
        const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + rareAt));
        const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + secondAt));
        __m128i hit;
        if constexpr (Folded)
            hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(one, rf), ra), _mm_cmpeq_epi8(_mm_or_si128(two, sf), sa));
        else
            hit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(one, ra), _mm_cmpeq_epi8(one, rb)),
                                _mm_or_si128(_mm_cmpeq_epi8(two, sa), _mm_cmpeq_epi8(two, sb)));
        if constexpr (WatchMark) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(one, mark));
        if (const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hit))) {
            at = p;
            return mask;
        }
    }
    at = p;
    return 0;
}
#endif

using VectorScan = std::uint64_t (*)(const char*&, const char*, const Probes&);

}  // namespace

struct CaseBlindFinder::Vector {
    // [watch the mark][both probes foldable]
    VectorScan scans[2][2] = {};
    std::size_t width = 0;
};

namespace {

using Vector = CaseBlindFinder::Vector;

#if defined(__x86_64__)
struct VectorSupport {
    bool avx512bw = false;
    bool avx2 = false;
};

// Which of these instructions the processor and the system run, as the C library found when
// it loaded the program: the compiler's own check asks the processor again at every start,
// which costs a virtual machine a trip to its host even when nothing is searched.
VectorSupport vectorSupport() {
#if __has_include(<sys/platform/x86.h>)
    return {CPU_FEATURE_ACTIVE(AVX512BW), CPU_FEATURE_ACTIVE(AVX2)};
#else
    return {__builtin_cpu_supports("avx512bw") != 0, __builtin_cpu_supports("avx2") != 0};
#endif
}
#endif

// The vector scans this processor runs, widest first, found once; the last one is none.
const std::vector<Vector>& vectorScans() {
    static const std::vector<Vector> scans = [] {
        std::vector<Vector> found;
#if defined(__x86_64__)
        const VectorSupport support = vectorSupport();
        if (support.avx512bw)
            found.push_back({{{nextCandidatesAvx512<false, false>, nextCandidatesAvx512<false, true>},
                              {nextCandidatesAvx512<true, false>, nextCandidatesAvx512<true, true>}},
                             64});
        if (support.avx2)
            found.push_back({{{nextCandidatesAvx2<false, false>, nextCandidatesAvx2<false, true>},
                              {nextCandidatesAvx2<true, false>, nextCandidatesAvx2<true, true>}},
                             32});
#endif
#if defined(__SSE2__)
        found.push_back({{{nextCandidatesSse2<false, false>, nextCandidatesSse2<false, true>},
                          {nextCandidatesSse2<true, false>, nextCandidatesSse2<true, true>}},
                         16});
#endif
        found.push_back({});
        return found;
    }();
    return scans;
}

// The widest vector scan of at most `widest` bytes (0: any).
const Vector& vectorScan(std::size_t widest) {
    for (const Vector& vector : vectorScans())
        if (widest == 0 || vector.width <= widest) return vector;
    return vectorScans().back();
}

}  // namespace

CaseBlindFinder::CaseBlindFinder(std::string_view term, std::size_t widestVector)
    : CaseBlindFinder(term, dos::detail::kUpcase, widestVector) {}

CaseBlindFinder::CaseBlindFinder(std::string_view term, const std::array<char, 256>& fold, std::size_t widestVector)
    : vector_(&vectorScan(widestVector)) {
    for (std::size_t b = 0; b < 256; ++b) upper_[b] = static_cast<unsigned char>(fold[b]);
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
    // The vector scans see a mark only where they load the rare probe's bytes, from its
    // offset on. A mark before that comes first: the term is longer than the offset.
    if (watchMark && rare_.offset > 0) {
        const void* early = std::memchr(begin, mark, std::min(rare_.offset, length));
        if (early) return static_cast<const char*>(early);
    }
    const char* p = begin;
    // Start positions at or before it can hold the term; past it only the mark is looked for.
    const char* lastStart = length >= m ? end - m : nullptr;
    const Vector& vector = *vector_;
    const Probes probes{VectorProbe(rare_), VectorProbe(second_), mark};
    const VectorScan scan = vector.scans[watchMark][probes.rare.foldable() && probes.second.foldable()];
    if (scan && lastStart) {
        while (std::uint64_t mask = scan(p, lastStart, probes)) {
            for (; mask != 0; mask &= mask - 1) {
                const char* at = p + __builtin_ctzll(mask);
                // A mark, which comes first: every start before `at` is ruled out, and the
                // term cannot fit between `at` and the mark.
                if (watchMark && static_cast<unsigned char>(at[rare_.offset]) == mark) return at + rare_.offset;
                if (matchesAt(at)) return at;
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

}  // namespace scan
