#pragma once
// The characters a DOS file or directory name may hold, and the drive letters.

#include <optional>
#include <string_view>

namespace dos {

// Letters (the code page 437 ones too), digits and ! # $ % & ' ( ) - @ _ ` { } ~: what a
// DOS file or directory name may hold, less '^', which buttons take as markup.
bool isDosNameChar(unsigned char ch);

// A to Z in either case: what may stand before the colon of a drive.
bool isDriveLetter(char ch);

// The drive a text begins with ("E:", "e:\GAMES"), upper-cased; nothing when the text does
// not begin with a drive letter and a colon. The one reading of a drive in a text.
std::optional<char> leadingDrive(std::string_view text);
// Exactly a drive: a letter and a colon ("E:", "e:"), nothing before or after.
bool isDriveDesignation(std::string_view text);

}  // namespace dos
