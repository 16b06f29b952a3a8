#include "cli/json_output.h"

#include <algorithm>
#include <cstdint>

#include "cli/printable.h"

namespace cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
        if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

void appendEscaped(std::string& out, char ch) {
    switch (ch) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
        constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
        return;
    }
    out += ch;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = utf8SequenceLength(utf8.substr(i));
        if (length == 0) {
            out += kReplacement;
            ++i;
        } else if (length == 1) {
            appendEscaped(out, utf8[i++]);
        } else {
            out.append(utf8, i, length);
            i += length;
        }
    }
    out += '"';
}

// The printable form holds no control character and no broken UTF-8, and every code page
// keeps ASCII's quote and backslash: only they need escaping.
void appendPrintableJsonString(std::string& out, std::string_view text, pc::CodePage codePage) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t escaped = std::min(text.find_first_of("\"\\", i), text.size());
        appendPrintable(out, text.substr(i, escaped - i), codePage);
        if (escaped == text.size()) break;
        out += '\\';
        out += text[escaped];
        i = escaped + 1;
    }
    out += '"';
}

}  // namespace cli
