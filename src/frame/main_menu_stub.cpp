// Placeholder until the frame's start-up and key loop exist.
#include "frame/main_menu.h"
#include "frame/programm.h"
void startSequence(Programm&) {}
void prepareMenu(Programm&) {}
void startupGuidance(Programm&) {}
void ABFRAGE(Programm&) {}
void ENDEDATEI(Programm&) {}
void runProgram(Programm& p) {
    startSequence(p);
    prepareMenu(p);
    startupGuidance(p);
    ABFRAGE(p);
    ENDEDATEI(p);
}
