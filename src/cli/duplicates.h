#pragma once
// --duplicates: files that sit with the same name (case-blind) and the same size on more
// than one disc of the program directory or shelf, read from the archives' listings and
// entry records. Groups come largest first, each with every archive and path holding it:
//
//   SIZE<TAB>NAME<TAB>ARCHIVE<TAB>PATH     a line per file, an empty line after each group
//   --json: {"name":...,"size":...,"files":[{"archive":...,"box":...,"path":...,"date":...}]}
//
// However large the shelf, memory stays bounded: the files are sorted in pieces on disk.

#include "cli/call.h"
#include "cli/shelf.h"

namespace cli {

// Exit status: 0 duplicates found, 1 none, 2 a file that cannot be read.
int listDuplicates(const Call& call, const Store& store);

}  // namespace cli
