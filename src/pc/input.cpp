#include "pc/input.h"

#include <array>

namespace pc {

namespace {

// Scan codes of the US keyboard, by the ASCII character a key types (unshifted and
// shifted alike); 0 where no key types the character.
constexpr std::array<std::uint8_t, 128> asciiScanCodes() {
    std::array<std::uint8_t, 128> scan{};
    auto keys = [&scan](const char* chars, std::uint8_t first) {
        for (std::uint8_t code = first; *chars; ++chars, ++code) scan[static_cast<unsigned char>(*chars)] = code;
    };
    keys("1234567890-=", 0x02);
    keys("!@#$%^&*()_+", 0x02);
    keys("qwertyuiop[]", 0x10);
    keys("QWERTYUIOP{}", 0x10);
    keys("asdfghjkl;'`", 0x1E);
    keys("ASDFGHJKL:\"~", 0x1E);
    keys("zxcvbnm,./", 0x2C);
    keys("ZXCVBNM<>?", 0x2C);
    scan['\\'] = 0x2B;
    scan['|'] = 0x2B;
    scan[' '] = 0x39;
    scan[0x1B] = 0x01;  // Esc
    scan[0x08] = 0x0E;  // Backspace
    scan[0x09] = 0x0F;  // Tab
    scan[0x0D] = 0x1C;  // Enter
    // The other control characters are Ctrl + their letter.
    for (std::uint8_t ch = 0x01; ch <= 0x1A; ++ch)
        if (scan[ch] == 0) scan[ch] = scan['a' + ch - 1];
    return scan;
}

constexpr std::array<std::uint8_t, 128> kAsciiScan = asciiScanCodes();

// The German letters sit on the keys that type ; ' [ and - on the US keyboard.
std::uint8_t germanScanCode(std::uint8_t ch) {
    switch (ch) {
        case 0x84: case 0x8E: return 0x28;  // ä Ä
        case 0x94: case 0x99: return 0x27;  // ö Ö
        case 0x81: case 0x9A: return 0x1A;  // ü Ü
        case 0xE1: return 0x0C;             // ß
        default: return 0;
    }
}

}  // namespace

std::uint16_t altKey(char letter) {
    unsigned char ch = static_cast<unsigned char>(letter);
    if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
    if (ch < 'A' || ch > 'Z') return 0;
    return static_cast<std::uint16_t>(kAsciiScan[ch] << 8);
}

std::uint16_t charKey(std::uint8_t ch) {
    std::uint8_t scan = ch < 0x80 ? kAsciiScan[ch] : germanScanCode(ch);
    return static_cast<std::uint16_t>(scan << 8 | ch);
}

}  // namespace pc
