#pragma once
// The copy target: the directory of ziel.cfg, made when missing; its drive; the question
// before a used floppy disk is written to; the target path of a file name.

#include <cstdint>
#include <string>

struct Programm;

// Reads ZIEL afresh and checks it. False ends the copy run (the user has been told why,
// or has declined to write to a used floppy disk).
bool targetReady(Programm& p);

// A drive root ("C:", "C:\"): never tested for or made as a directory.
bool isDriveRoot(const std::string& dir);

// The file a found name is copied to: its last path component, in the target directory.
// The typed name never reaches another directory.
std::string targetPath(const std::string& ZIEL, const std::string& SUCHDATEII);

// "###,###,###": right-aligned in 11 characters, digits grouped by commas.
std::string groupedNumber(std::uint64_t n);
