#pragma once
// Drive setup: F10 sets the CD-ROM drive, F9 the copy target directory.

struct Programm;

namespace setup {

void LAUFWERK(Programm& p);    // F10
void KOPIERZIEL(Programm& p);  // F9

}  // namespace setup
