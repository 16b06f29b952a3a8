#pragma once
// Finds a term in text without regard to case, by the program's upper-casing (a-z and the
// seven letter pairs of code page 437) or by another code page's fold. Built for scanning
// whole buffers of catalogues and path listings: candidates come from a vector scan for two
// of the term's bytes, in both cases, chosen as the ones rarest in such texts; only
// candidates are compared in full. The same pass can watch for a mark byte as well (a text's 0x1A end), so no second pass over the
// bytes is needed for it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace scan {

class CaseBlindFinder {
public:
    // `widestVector` bounds the vector scan's width in bytes, so that the narrower scans
    // can be tried on a processor that has wider ones; 0 takes the widest it has.
    explicit CaseBlindFinder(std::string_view term, std::size_t widestVector = 0);
    // `fold`: the upper case of each byte (scan/code_page_letters.h), at most two bytes to one.
    CaseBlindFinder(std::string_view term, const std::array<char, 256>& fold, std::size_t widestVector = 0);

    std::size_t size() const { return term_.size(); }
    bool holds(char ch) const { return term_.find(ch) != std::string::npos; }
    // The first occurrence in [begin, end), or end. An empty term is found at begin.
    const char* find(const char* begin, const char* end) const { return search(begin, end, false, 0); }
    // The first place in [begin, end) where the term starts or `mark` stands, whichever
    // comes first, or end. The term must not hold `mark`.
    const char* findOrMark(const char* begin, const char* end, char mark) const {
        return search(begin, end, true, static_cast<unsigned char>(mark));
    }
    bool foundIn(std::string_view text) const { return find(text.data(), text.data() + text.size()) != text.data() + text.size(); }

    // One of the two bytes the scan looks for: its place in the term and the (at most two)
    // bytes that upper-case to it.
    struct Probe {
        std::size_t offset = 0;
        unsigned char a = 0, b = 0;
    };
    struct Vector;  // a vector scan for candidates and its width

private:
    const char* search(const char* begin, const char* end, bool watchMark, unsigned char mark) const;
    bool matchesAt(const char* at) const;

    std::string term_;                        // upper-cased
    std::array<unsigned char, 256> upper_{};  // the upper-casing as a table
    Probe rare_, second_;
    const Vector* vector_;
};

}  // namespace scan
