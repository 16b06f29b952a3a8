#pragma once
// What a new CD may be called: the name becomes a file name of the program directory.

#include <string_view>

namespace archive {

// The 8-character name field, trailing blanks aside, is not empty and holds only DOS name
// characters: no blank, dot, path or drive separator, wildcard, redirection or pipe.
bool isAdmissibleCdName(std::string_view field);

}  // namespace archive
