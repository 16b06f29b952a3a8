#pragma once
// --copy ARCHIVE PATH [TARGET]: the file PATH (a DOS path as --locate prints it) of the
// archive ARCHIVE (BOX/NAME on a shelf) copied from the disc the archive remembers, read
// under the drive rules (no links, regular files only), into the directory TARGET (the
// current directory by default) under its DOS name, through a temporary file renamed into
// place when complete. An archive that remembers no disc is read from the drive its listing
// names, as the box's laufwerke.cfg maps it.

#include "cli/call.h"
#include "cli/shelf.h"

namespace cli {

// kFound when copied, kNothingFound when the file is not on the disc, kFailed otherwise.
int copyFromDisc(const Call& call, const Store& store);

}  // namespace cli
