#pragma once
// The main menu: its buttons, the key loop ABFRAGE and the whole program run.

#include <string>

struct Programm;

// The status line of row 25 (code page 437), 80 characters, in 0x5F.
std::string statusZeile();
void drawStatusZeile(Programm& p);

// The menu's buttons, each at its place with its key; handlers redraw the ones they change.
void drawButtonF10(Programm& p);
void drawButtonF9(Programm& p);
void drawButtonF8(Programm& p);
void drawButtonF7(Programm& p);
void drawButtonF5(Programm& p);
void drawButtonF4(Programm& p);
void drawButtonEnde(Programm& p);
void drawButtonF3(Programm& p);
void drawButtonF2(Programm& p);

// Start-up: toolkit settings, screen frame, configuration files, status line, first-start
// flag. Throws dos::Error when the program directory cannot be written.
void startSequence(Programm& p);
// The main menu entry without the start-up guidance: configuration reads, filter lookup,
// buttons and separators.
void prepareMenu(Programm& p);
// Shows the start-up guidance when ANFANG is 0.
void startupGuidance(Programm& p);
// The key loop; returns at program end (Esc or the ENDE button).
void ABFRAGE(Programm& p);
// Program end: the screen cleared to 0x07.
void ENDEDATEI(Programm& p);

// The whole run: startSequence, prepareMenu, startupGuidance, ABFRAGE, ENDEDATEI.
void runProgram(Programm& p);
