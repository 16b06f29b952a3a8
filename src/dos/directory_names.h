#pragma once
// The entries of a host directory read once, for a run of questions about the same
// directory: which name files and catalogues a program directory holds, and their host
// names. Each question alone reads the directory again; a search over a shelf of many
// boxes asks dozens per box. The answers are those of existsInDirectory, entryPath and a
// case-blind look among the names found by "*.*" (find.h) at the moment of the reading.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

class DirectoryNames {
public:
    // A directory that cannot be read holds nothing, as for findInDirectory.
    explicit DirectoryNames(const std::filesystem::path& dir);

    const std::filesystem::path& dir() const { return dir_; }
    // The errno value when the directory could not be opened, else 0.
    int openError() const { return openError_; }
    // Any entry shown as it is matches the find-first pattern.
    bool anyMatches(std::string_view pattern) const;
    // An entry shown as it is has this name, case-blind; '*' and '?' are plain characters.
    bool holds(std::string_view name) const;
    // The host path of `name` as entryPath gives it. Throws dos::Error as entryPath does.
    std::filesystem::path entryPath(std::string_view name) const;

private:
    struct Entry {
        std::string hostName;
        std::string shown;  // code page 437
        bool asItIs;        // the shown name is the host name letter for letter
    };
    std::filesystem::path dir_;
    std::vector<Entry> entries_;  // in directory order
    int openError_ = 0;
};

}  // namespace dos
