#pragma once
// The catalogue's description of each file of an archive, for the exports: the first line
// of the entry the catalogue gives it (the text after the name, as --json joins lines to
// entries), looked up by the file's name, case-blind; of two entries of one name the first
// counts. What is held stays bounded: past a few MiB of descriptions further ones are left
// out.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cli {

class CatalogueDescriptions {
public:
    // The catalogue of the archive `name` in the program directory `dir`; none when it has
    // no catalogue. Throws dos::Error when it cannot be read.
    CatalogueDescriptions(const std::filesystem::path& dir, std::string_view name);

    // Code page 437; empty when the catalogue describes no file of that name.
    std::string_view of(std::string_view fileName) const;
    bool leftOut() const { return leftOut_; }

private:
    std::unordered_map<std::string, std::string> byName_;  // upper-cased name -> description
    bool leftOut_ = false;
};

}  // namespace cli
