#pragma once
// The copy target: the directory of ziel.cfg, made when missing; its drive; the question
// before a used floppy disk is written to; the target path of a file name.

#include <cstdint>
#include <string>

namespace frame {
struct Programm;
}  // namespace frame

namespace copy {

// Reads ZIEL afresh and checks it. False ends the copy run (the user has been told why,
// or has declined to write to a used floppy disk).
bool targetReady(frame::Programm& p);

// A drive root ("C:", "C:\"): never tested for or made as a directory.
bool isDriveRoot(const std::string& dir);

// The file a found name is copied to: the name as typed, directories included, below the
// target directory ("ZZZ\DOOM.ZIP" into C:\ZIEL gives C:\ZIEL\ZZZ\DOOM.ZIP). Empty when the
// name could lead elsewhere (a drive, a root, an empty, "." or ".." part): no file can be
// made there, and the copy says so as for any target that cannot be opened.
std::string targetPath(const std::string& ZIEL, const std::string& SUCHDATEII);

// "###,###,###": right-aligned in 11 characters, digits grouped by commas.
std::string groupedNumber(std::uint64_t n);

}  // namespace copy
