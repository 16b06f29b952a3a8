// Placeholder until the drive setup dialogues exist.
#include "setup/setup.h"
void LAUFWERK(Programm&) {}
void KOPIERZIEL(Programm&) {}
