#include "cli/entry_fields.h"

#include <cstdio>

namespace cli {

void appendJsonSizeAndDate(std::string& out, std::optional<std::uint64_t> size, const dos::EntryDate& date) {
    out += ",\"size\":";
    out += size ? std::to_string(*size) : "null";
    out += ",\"date\":";
    // The date holds only digits and punctuation: nothing to escape.
    out += date.known ? "\"" + dos::iso8601(date) + "\"" : "null";
}

std::string germanNumber(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string germanDate(const dos::EntryDate& date) {
    if (!date.known) return std::string(17, ' ');
    const dos::CivilTime t = dos::civilTimeOf(date);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d  %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
    return text;
}

}  // namespace cli
