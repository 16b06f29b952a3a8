#pragma once
// F3 and F2 work on the loaded archive.

#include <string>

struct Programm;

// The loaded archive's name as aktuell.cfg holds it, every blank removed.
std::string loadedArchiveFromFile(Programm& p);

// True when `name` (blanks removed) is a loaded archive and, if `needsListing`, its listing
// file is there. Otherwise tells the user to archive or load a CD first (F8, F7).
bool requireLoadedArchive(Programm& p, const std::string& name, bool needsListing);
