#pragma once
// The archive store: eight slots; F8 archives a new CD, F7 loads an archive, F6 deletes one.

struct Programm;

namespace archive {

void BALKEN(Programm& p);          // F8: slot allocation, then the naming dialogue ARCHIVNEU
void ARCHIVNEU(Programm& p);       // names, tests and lists the CD into the slot in archiv.nr
void ALLEARCHIVE(Programm& p);     // F7
void ARCHIVLOESCHEN(Programm& p);  // F6 (with its confirmation question)
// The deletion's list and number prompt, without the question: F8 with every slot taken.
void chooseArchiveToDelete(Programm& p);

}  // namespace archive
