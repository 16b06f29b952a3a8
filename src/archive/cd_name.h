#pragma once
// What a new CD may be called: the name becomes a file name of the program directory.

#include <string_view>

// The 8-character name field, trailing blanks aside, is not empty and holds only
// characters of a DOS file name without extension: letters (the code page 437 ones too),
// digits and ! # $ % & ' ( ) - @ _ ` { } ~. No blank, dot, path or drive separator,
// wildcard, redirection or pipe character, and no '^', which buttons take as markup.
bool isAdmissibleCdName(std::string_view field);
