#pragma once
// The characters a DOS file or directory name may hold.

namespace dos {

// Letters (the code page 437 ones too), digits and ! # $ % & ' ( ) - @ _ ` { } ~: what a
// DOS file or directory name may hold, less '^', which buttons take as markup.
bool isDosNameChar(unsigned char ch);

}  // namespace dos
