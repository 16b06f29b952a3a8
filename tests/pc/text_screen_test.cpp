/*
 * Four characters written from column 78 fill 78 to 80; the fourth is dropped, leaving row 3
 * untouched.
 */
#include "pc/text_screen.h"

#include <gtest/gtest.h>

TEST(TextScreen, WritesClipAtTheRightEdgeAndNeverWrap) {
    pc::TextScreen screen;
    screen.write(2, 78, "abcd", 0x5F);
    EXPECT_EQ(screen.text(2, 78, 3), "abc");
    EXPECT_EQ(screen.attr(2, 80), 0x5F);
    EXPECT_EQ(screen.cell(3, 1).ch, ' ');
    EXPECT_EQ(screen.cell(3, 1).attr, 0x07);
}
