#pragma once
// Drive setup: F10 sets the CD-ROM drive, F9 the copy target directory.

namespace frame {
struct Programm;
}  // namespace frame

namespace setup {

void LAUFWERK(frame::Programm& p);    // F10
void KOPIERZIEL(frame::Programm& p);  // F9

}  // namespace setup
