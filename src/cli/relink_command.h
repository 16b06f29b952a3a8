#pragma once
// --relink OLD NEW: a folder of dumps moved from OLD to NEW. Every disc an archive of the
// program directory or shelf remembers under OLD is looked for at the same place under NEW,
// and remembered there once it is the same disc; another disc there, or none, is told and
// the archive keeps its path. A record of an older version, which does not say what its
// disc was, takes the disc it finds and learns what it is. Each disc relinked prints
// "ARCHIVE<TAB>NEW PATH".

#include "cli/call.h"
#include "cli/shelf.h"

namespace cli {

// kFound when every disc under OLD was relinked, kNothingFound when some were not or none
// was there.
int relinkDiscs(const Call& call, const Store& store);

}  // namespace cli
