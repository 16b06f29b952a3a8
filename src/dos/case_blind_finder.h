#pragma once
// Finds a term in code page 437 text without regard to case, by the program's upper-casing
// (a-z and the seven letter pairs). Built for scanning whole buffers of catalogues and path
// listings: candidates come from a vector scan for two of the term's bytes, in both cases,
// chosen as the ones rarest in such texts; only candidates are compared in full.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

class CaseBlindFinder {
public:
    explicit CaseBlindFinder(std::string_view term);

    std::size_t size() const { return term_.size(); }
    // The first occurrence in [begin, end), or end. An empty term is found at begin.
    const char* find(const char* begin, const char* end) const;
    bool foundIn(std::string_view text) const { return find(text.data(), text.data() + text.size()) != text.data() + text.size(); }

private:
    bool matchesAt(const char* at) const;

    // One of the two bytes the scan looks for: its place in the term and the (at most two)
    // bytes that upper-case to it.
    struct Probe {
        std::size_t offset = 0;
        unsigned char a = 0, b = 0;
    };

    std::string term_;                        // upper-cased
    std::array<unsigned char, 256> upper_{};  // the program's upper-casing as a table
    Probe rare_, second_;
};

}  // namespace dos
