// Placeholder until the copy dialogues exist.
#include "copy/copy.h"
void DATEIFILTER(Programm&) {}
void KOPIERENUN(Programm&) {}
