#pragma once
// The host files a disc dump is made of, opened by the drive rules: regular files only,
// opened without blocking (a FIFO or device never hangs the program) and checked once open.
// The mapped file itself is the user's mapping, so a link to it is followed; a file a cue
// sheet names beside it is its exact name, else the entry that name means case-blind
// (GAME.BIN for game.bin), and never a link, a path or anything but a regular file.

#include "disc/dump_files.h"

namespace dos {

const disc::DumpFiles& dumpFilesByDriveRules();

}  // namespace dos
