#pragma once
// Names of host entries seen the DOS way: a host name (UTF-8) shows as code page 437, its
// characters without a code page 437 form as '?', and such a '?' matches any one character.
// Lookups try the exact spelling first, then the program's upper-casing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// A name that stands for one entry of a directory: not empty, not "." or "..", and without
// '/', '\' or NUL, so that it can never lead out of the directory.
bool isPlainName(std::string_view name);

// Does an entry's code page 437 name stand for the wanted name? A '?' in the entry's name
// matches any one character of the wanted one.
bool sameName(std::string_view entryName, std::string_view wanted, bool caseBlind);

// The host name (UTF-8) of the entry of `dir` that the code page 437 name means: the exact
// spelling if it exists, else the one entry spelled alike, else the first (by host name) of
// the entries equal case-blind. Empty when none matches, `dir` cannot be read, or the name
// is no plain name.
std::optional<std::string> findHostName(const std::filesystem::path& dir, std::string_view name);

// `file` with its last component replaced by the spelling of an existing entry that it
// names case-blind; unchanged when there is none.
std::filesystem::path existingSpelling(const std::filesystem::path& file);

}  // namespace dos
