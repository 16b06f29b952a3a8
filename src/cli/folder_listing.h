#pragma once
// --ls: one folder of an archived disc, read from its listing and entry record, no disc
// needed. Each entry with its size and date, folders first with the total size of the
// files below them; with -R every folder below as well, each as its own block.
//
//   TAB-separated (stdout no terminal)  NAME<TAB>SIZE<TAB>DATE, a folder's NAME ending in "\",
//                                       with -R the path below the folder asked for
//   the German dir form (a terminal)    " Verzeichnis von E:\GAMES", a line per entry, the sums
//   --json                              {"archive":...,"path":...,"name":...,"type":"file",
//                                        "size":...,"date":...} per entry

#include "cli/call.h"
#include "cli/shelf.h"

namespace cli {

// Exit status: 0 listed, 1 no such folder in the archive, 2 a wrong call or a file that
// cannot be read.
int listFolder(const Call& call, const Store& store);

}  // namespace cli
