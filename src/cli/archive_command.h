#pragma once
// --archive DISC [NAME] [DISC [NAME]]...: each disc archived as F8 archives the CD in the
// CD drive (cdrom.cfg) mapped to it: the same listing, the same name rules, the lowest free
// slot, all or nothing, under the box's lock; then its catalogue built as F4 builds it
// (unless --no-catalogue). Without NAME the name comes from the volume label (a
// directory's own name), made admissible, with a number at its end when that is taken. On a
// shelf each disc goes into the first box with a free slot, and a new box is made when all
// are full. Each archived disc prints "SLOT<TAB>NAME<TAB>DISC"; refusals go to stderr.

#include "cli/call.h"
#include "cli/shelf.h"

namespace cli {

// kFound when every disc was archived, kNothingFound when some were not.
int archiveDiscs(const Call& call, const Store& store);

}  // namespace cli
