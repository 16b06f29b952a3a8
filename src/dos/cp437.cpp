#include "dos/cp437.h"

namespace dos {

char upcase(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    switch (c) {
        case 0x84: return static_cast<char>(0x8E);  // ä
        case 0x94: return static_cast<char>(0x99);  // ö
        case 0x81: return static_cast<char>(0x9A);  // ü
        case 0x82: return static_cast<char>(0x90);  // é
        case 0xA4: return static_cast<char>(0xA5);  // ñ
        case 0x86: return static_cast<char>(0x8F);  // å
        case 0x87: return static_cast<char>(0x80);  // ç
        default: return ch;
    }
}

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
    return upcase(text).find(upcase(pattern)) != std::string::npos;
}

std::string trimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}





}  // namespace dos
