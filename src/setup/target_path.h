#pragma once
// The forms of a copy target that F9 accepts.

#include <string>
#include <string_view>

namespace setup {

// "A:" to "N:" and "A:\" to "N:\": taken as they stand.
bool isAcceptedRoot(std::string_view target);
// A directory below a root: an optional drive letter and colon, then names of DOS name
// characters (or "." and "..") separated by '\' or '/', with no empty name and no
// separator at the end. Names do not begin with a dot.
bool isDirectoryPath(std::string_view target);
// The same directory from the root of its drive, '\' as the separator: "DATEN" and
// "\DATEN" on the current drive C become "C:\DATEN", and so does "C:DATEN" (every drive's
// current directory is its root).
std::string absoluteTarget(std::string_view target, char currentDrive);

}  // namespace setup
