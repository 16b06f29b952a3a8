#include "dos/name_chars.h"


namespace dos {

bool isDosNameChar(unsigned char ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) return true;
    if (std::string_view("!#$%&'()-@_`{}~").find(static_cast<char>(ch)) != std::string_view::npos) return true;
    // Code page 437 letters: Ç ü é ... Ü (0x80-0x9A), á í ó ú ñ Ñ (0xA0-0xA5), ß (0xE1).
    return (ch >= 0x80 && ch <= 0x9A) || (ch >= 0xA0 && ch <= 0xA5) || ch == 0xE1;
}

bool isDriveLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

std::optional<char> leadingDrive(std::string_view text) {
    if (text.size() < 2 || text[1] != ':' || !isDriveLetter(text[0])) return std::nullopt;
    return text[0] >= 'a' ? static_cast<char>(text[0] - 'a' + 'A') : text[0];
}

bool isDriveDesignation(std::string_view text) { return text.size() == 2 && leadingDrive(text); }

}  // namespace dos
