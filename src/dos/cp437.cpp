/*
 * Makes changed copies of code page 437 text, byte by byte and with upper-casing from the header's
 * table, leaving the arguments untouched.
 */
#include "dos/cp437.h"

namespace dos {

std::string upcase(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = upcase(ch);
    return out;
}

std::string removeBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != ' ') out += ch;
    return out;
}

bool containsCaseBlind(std::string_view text, std::string_view pattern) {
    // An empty pattern counts as contained in any text, even an empty one.
    return upcase(text).find(upcase(pattern)) != std::string::npos;
}

std::string trimRight(std::string_view text) {
    // Only the blank is trimmed: a trailing tab stays, and so do the blanks before it.
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}





}  // namespace dos
