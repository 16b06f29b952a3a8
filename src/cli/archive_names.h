#pragma once
// --archives: the name of every archive, one a line, in box and slot order: "PEGASUS", on a
// shelf "03/PEGASUS", each as --copy takes it. For scripts and the shell's completion.

#include "cli/shelf.h"

namespace cli {

// kFound when there is an archive, kNothingFound when there is none.
int listArchiveNames(const Store& store);

}  // namespace cli
