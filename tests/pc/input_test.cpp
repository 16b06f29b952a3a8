/*
 * Checks the 16-bit key codes: the high byte is the scan code, the low byte the character in code
 * page 437, as in 0x1E61 for 'a'.
 */
#include "pc/input.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct KeyCase {
    std::uint8_t ch;
    std::uint16_t code;
};

TEST(Keys, CharactersCarryTheScanCodesOfTheirKeys) {
    const KeyCase cases[] = {
        {'a', 0x1E61}, {'A', 0x1E41}, {'z', 0x2C7A}, {'Q', 0x1051}, {'m', 0x326D}, {'1', 0x0231},
        {'0', 0x0B30}, {'!', 0x0221}, {' ', 0x3920}, {'.', 0x342E}, {'\\', 0x2B5C}, {'-', 0x0C2D},
        {0x0D, pc::key::Enter}, {0x1B, pc::key::Esc}, {0x08, pc::key::Backspace}, {0x09, pc::key::Tab},
        {0x03, 0x2E03},  // Ctrl+C
        {0x84, 0x2884}, {0x8E, 0x288E}, {0x94, 0x2794}, {0x99, 0x2799}, {0x81, 0x1A81}, {0x9A, 0x1A9A},
        {0xE1, 0x0CE1},  // ä Ä ö Ö ü Ü ß on the German keyboard
        {0xB1, 0x00B1},  // no key of its own
    };
    for (const auto& c : cases) EXPECT_EQ(pc::charKey(c.ch), c.code) << "character " << int(c.ch);
}

// The low byte stays 0 and the letter's case does not matter; a character that is no letter, such
// as '1', gives 0.
TEST(Keys, AltLettersAreScanCodesOnly) {
    EXPECT_EQ(pc::altKey('A'), 0x1E00);
    EXPECT_EQ(pc::altKey('b'), 0x3000);
    EXPECT_EQ(pc::altKey('X'), 0x2D00);
    EXPECT_EQ(pc::altKey('Z'), 0x2C00);
    EXPECT_EQ(pc::altKey('1'), 0);
}

}  // namespace
