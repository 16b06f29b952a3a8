#pragma once
// The catalogue of the loaded archive: the check whether it can have one, the offer to
// build it, and the build from the FILES.BBS files its listing names.

namespace frame {
struct Programm;
}  // namespace frame

namespace search {

// The check (with the offer and, on "Ja", the build). Entered when a search finds no
// catalogue to read.
void LIESNICHT(frame::Programm& p);
// The build itself, inside the offer's window: reads every FILES.BBS the listing names from
// the drive and joins them into AKTUELL + ".DAT".
void KATALOGERSTELLEN(frame::Programm& p);

}  // namespace search
