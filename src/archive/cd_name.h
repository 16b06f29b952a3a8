#pragma once
// What a new CD may be called: the name becomes a file name of the program directory.

#include <string>
#include <string_view>

namespace archive {

// The 8-character name field, trailing blanks aside, is not empty and holds only DOS name
// characters: no blank, dot, path or drive separator, wildcard, redirection or pipe.
bool isAdmissibleCdName(std::string_view field);

// A CD's name as F8 takes it from its field, upper-cased once: as the slot name file and
// aktuell.cfg hold it (the field's 8 characters) and without its trailing blanks (the name
// of its listing and of its other files).
struct CdName {
    explicit CdName(std::string_view field);
    std::string padded;
    std::string trimmed;
};

}  // namespace archive
