#pragma once
// How a listing line names a source of a catalogue, and the catalogue check's pass over a
// whole listing: which of the names its lines hold, in one pass over large blocks rather
// than line by line. Names looked for anywhere are found in the whole block at once; names
// that end a line are told by the last bytes before each line end, found a vector at a
// time. The text ends at its first 0x1A; memory is one block whatever the length of the
// listing or a line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "dos/io.h"

namespace search {

// One way a line names a source. `upper` is upper-case ASCII, as the program's upper-casing
// leaves it, and holds no path separator.
struct SourceName {
    enum class Rule {
        Anywhere,   // the text stands anywhere in the line, case-blind
        WholeName,  // the line's last name is the text
        Suffix,     // the line's last name ends in the text after at least one more byte
    };
    Rule rule;
    std::string_view upper;
};

// The rule, for one line.
bool lineNames(const SourceName& name, std::string_view line);

// The longest line tail the fast pass can judge a name at the line's end by.
inline constexpr std::size_t kLongestEndName = 48;

// What the fast pass relies on: every name is upper-case printable ASCII without a path
// separator, and one that ends a line holds a dot (lines without one at such a place are
// passed over unread) and is at most kLongestEndName long.
constexpr bool fastPassCanTell(std::span<const SourceName> names) {
    if (names.size() > 64) return false;
    for (const SourceName& name : names) {
        if (name.upper.empty()) return false;
        bool dot = false;
        for (char ch : name.upper) {
            if (ch < ' ' || ch > '~' || (ch >= 'a' && ch <= 'z') || ch == '\\' || ch == '/') return false;
            dot = dot || ch == '.';
        }
        if (name.rule != SourceName::Rule::Anywhere && (!dot || name.upper.size() > kLongestEndName)) return false;
    }
    return true;
}

// A set of `names`, bit i for names[i].
using NameSet = std::uint64_t;
inline constexpr std::size_t kMostNames = 64;

// Which of `names` (at most kMostNames, accepted by fastPassCanTell) lines of the listing
// name; the pass ends as soon as `enough` is true of those found so far. Throws dos::Error
// when reading fails.
NameSet namesInListing(dos::Reader& listing, std::span<const SourceName> names, const std::function<bool(NameSet)>& enough,
                       std::size_t blockSize = 128 * 1024);

}  // namespace search
