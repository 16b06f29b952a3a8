#pragma once
// An archive the command line names: "PEGASUS", or on a shelf "03/PEGASUS"; a plain name on
// a shelf is looked for in every box and must be in one only.

#include <string>

#include "cli/shelf.h"

namespace cli {

struct NamedArchive {
    Box box;
    std::string name;  // code page 437, upper case, no trailing blanks
};

// Throws WrongCall when there is no such archive, or more than one.
NamedArchive archiveNamed(const Store& store, const std::string& utf8);

}  // namespace cli
