#pragma once
// Names of host entries seen the DOS way. A host name (UTF-8) shows as code page 437, with
// '?' for each character that has no code page 437 form, and for each control character
// and path separator, so that one entry is always one listing line and one path
// component. Such a '?' matches only a '?': looking a name up finds the entry whose shown
// name it is, and nothing else. Writing and deleting go further and reach only entries
// whose names show as they are (shownAsItIs), so no '?' ever stands for a file written over.
// Lookups try the exact spelling first, then the program's upper-casing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The code page 437 name a host entry shows as. Images (Rock Ridge, Joliet) give their
// names as UTF-8 too and show them the same way.
std::string shownName(std::string_view hostName);
// The same without a copy where the host name is its own shown name; other names are
// spelled out in `scratch`.
std::string_view shownName(std::string_view hostName, std::string& scratch);
// The shown name is the host name letter for letter: it stands for that entry alone.
bool shownAsItIs(std::string_view hostName, std::string_view shown);

// A name that stands for one entry of a directory: not empty, not "." or "..", and without
// '/', '\' or NUL, so that it can never lead out of the directory.
bool isPlainName(std::string_view name);

// Does an entry's shown name stand for the wanted name? Letter for letter, or case-blind by
// the program's upper-casing; a '?' only for a '?'.
bool sameName(std::string_view entryName, std::string_view wanted, bool caseBlind);

// Chooses, among the entries of a directory offered one by one, the host name a code page
// 437 name means: the one entry shown alike, else the first (by host name) of the entries
// equal case-blind.
class HostNameChoice {
public:
    explicit HostNameChoice(std::string_view name) : name_(name) {}
    // True once the entry shown alike is offered: no later one can change the choice.
    bool offer(std::string_view hostName, std::string_view shown);
    const std::optional<std::string>& chosen() const { return chosen_; }

private:
    std::string_view name_;
    std::optional<std::string> chosen_;
};

// Which entries a lookup may reach.
enum class Reach {
    AnyEntry,      // reading: every entry, by its shown name
    NamesAsTheyAre // writing, replacing, deleting: only entries whose names show as they are
};

// The host name (UTF-8) of the entry of the open directory `dirFd` that the code page 437
// name means: the exact spelling if it exists, else the one entry shown alike, else the
// first (by host name) of the entries equal case-blind. Empty when none matches, the
// directory cannot be read, or the name is no plain name.
std::optional<std::string> findHostNameAt(int dirFd, std::string_view name, Reach reach);
// The same in the host directory `dir`, for writing (Reach::NamesAsTheyAre).
std::optional<std::string> findHostName(const std::filesystem::path& dir, std::string_view name);

// `file` with its last component replaced by the spelling of an existing entry that it
// names case-blind (one whose name shows as it is); unchanged when there is none.
std::filesystem::path existingSpelling(const std::filesystem::path& file);

}  // namespace dos
