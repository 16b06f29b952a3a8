#pragma once
// DOS path texts: "E:\GAMES\..\DOOM.ZIP", "\X", "X". '\' and '/' both separate, "." is
// ignored, ".." goes one level up but never above the drive's root; a path without a drive
// letter is on the current drive, and every path starts at the drive's root (each drive's
// current directory is its root).

#include <optional>
#include <string>
#include <string_view>

#include "dos/drive.h"

namespace dos {

struct DosPath {
    char letter = 'C';       // upper case
    DrivePath components;    // as written, from the root
};

// Null for a text holding a NUL character or an empty one.
std::optional<DosPath> parseDosPath(std::string_view text, char currentDrive);

// "E:\GAMES\DOOM.ZIP" ("E:\" for the root); without a letter (0) "\GAMES\DOOM.ZIP".
std::string dosPathText(char letter, const DrivePath& path);

// The last component of a DOS path: "E:\GAMES\DOOM.ZIP" -> "DOOM.ZIP", "E:" and "E:\" -> "".
std::string_view fileNameOf(std::string_view path);

}  // namespace dos
