#pragma once
// The discs the archives of a store remember, to know a disc again that is already
// archived: by what it is (frame/disc_identity.h), and for a record of an older version,
// which does not say what its disc was, by its path.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/shelf.h"

namespace cli {

struct KnownDisc {
    Box box;
    std::string name;  // the archive's name, code page 437, no trailing blanks
    std::filesystem::path path;
    std::optional<std::string> identity;
};

// Every archive of the store that remembers a disc, in box and slot order. Throws dos::Error.
std::vector<KnownDisc> knownDiscs(const Store& store);
// The archive of the disc that is `identity` at `path`.
std::optional<KnownDisc> archiveOfDisc(const std::vector<KnownDisc>& known, const std::filesystem::path& path,
                                       const std::string& identity);

}  // namespace cli
