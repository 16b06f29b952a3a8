#pragma once
// The characters a DOS file or directory name may hold, and the drive letters.

namespace dos {

// Letters (the code page 437 ones too), digits and ! # $ % & ' ( ) - @ _ ` { } ~: what a
// DOS file or directory name may hold, less '^', which buttons take as markup.
bool isDosNameChar(unsigned char ch);

// A to Z in either case: what may stand before the colon of a drive.
bool isDriveLetter(char ch);

}  // namespace dos
