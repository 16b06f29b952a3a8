#pragma once
// Searching: F5 searches the catalogues of all archives, F4 that of the loaded archive.

struct Programm;

void ALLEKATALOGE(Programm& p);   // F5
void NURARCHIV(Programm& p);      // F4
