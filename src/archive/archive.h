#pragma once
// The archive store: eight slots; F8 archives a new CD, F7 loads an archive, F6 deletes one.

struct Programm;

void BALKEN(Programm& p);          // F8: slot allocation, then the naming dialogue ARCHIVNEU
void ALLEARCHIVE(Programm& p);     // F7
void ARCHIVLOESCHEN(Programm& p);  // F6 (with its confirmation question)
