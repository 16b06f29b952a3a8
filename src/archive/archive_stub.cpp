// Placeholder until the archive store dialogues exist.
#include "archive/archive.h"
void BALKEN(Programm&) {}
void ALLEARCHIVE(Programm&) {}
void ARCHIVLOESCHEN(Programm&) {}
