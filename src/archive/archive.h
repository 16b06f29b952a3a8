#pragma once
// The archive store: eight slots; F8 archives a new CD, F7 loads an archive, F6 deletes one.

namespace frame {
struct Programm;
}  // namespace frame

namespace archive {

void BALKEN(frame::Programm& p);          // F8: slot allocation, then the naming dialogue ARCHIVNEU
void ARCHIVNEU(frame::Programm& p);       // names, tests and lists the CD into the slot in archiv.nr
void ALLEARCHIVE(frame::Programm& p);     // F7
void ARCHIVLOESCHEN(frame::Programm& p);  // F6 (with its confirmation question)
// The deletion's list and number prompt, without the question: F8 with every slot taken.
void chooseArchiveToDelete(frame::Programm& p);

}  // namespace archive
