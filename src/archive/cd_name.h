#pragma once
// What a new CD may be called: the name becomes a file name of the program directory.

#include <string_view>

// Letters (the code page 437 ones too), digits and ! # $ % & ' ( ) - @ _ ` { } ~: what a
// DOS file or directory name may hold, less '^', which buttons take as markup.
bool isDosNameChar(unsigned char ch);

// The 8-character name field, trailing blanks aside, is not empty and holds only DOS name
// characters: no blank, dot, path or drive separator, wildcard, redirection or pipe.
bool isAdmissibleCdName(std::string_view field);
