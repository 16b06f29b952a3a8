#pragma once
// The main menu's buttons and status line, drawn by the menu and redrawn by the handlers
// that change what they show.

#include <string>

namespace frame {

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

// Blanks the F7 and F4 buttons (rows 6 to 8 and 10 to 12, columns 34 to 77), which show the
// loaded archive; the key loop draws them again.
void eraseLoadedArchiveButtons(Programm& p);

}  // namespace frame
