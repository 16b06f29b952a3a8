#pragma once
// --search and --locate: the catalogue lines or listing paths of every archive that hold
// the term, box by box, archive by archive, line by line.

#include "cli/call.h"
#include "cli/shelf.h"

namespace cli {

// Returns the exit status: found, nothing found, or failed (the others still searched).
int search(const Call& call, const Store& store);

}  // namespace cli
