#pragma once
// Copying: F3 chooses the file type of the loaded archive, F2 copies files from the CD.

struct Programm;

void DATEIFILTER(Programm& p);  // F3
void KOPIERENUN(Programm& p);   // F2
