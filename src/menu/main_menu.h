#pragma once
// The main menu: start-up, the key loop ABFRAGE and the whole program run.

#include <filesystem>
#include <optional>

namespace frame {
struct Programm;
}  // namespace frame

namespace menu {

// Start-up: toolkit settings, screen frame, configuration files, status line, first-start
// flag. Throws dos::Error when the program directory cannot be written.
void startSequence(frame::Programm& p);
// The main menu entry without the start-up guidance: configuration reads, filter lookup,
// buttons and separators.
void prepareMenu(frame::Programm& p);
// Tells where the archives an earlier version kept in the build tree went, when this start
// moved them; then shows the start-up guidance when ANFANG is 0.
void startupGuidance(frame::Programm& p);
// Looks at the program each time the key loop is about to wait for a key: the moment it is
// at rest in its main menu. The program itself runs without one; a test hands one in.
class MenuRest {
public:
    virtual ~MenuRest() = default;
    virtual void reached(frame::Programm& p) = 0;
};

// The key loop; returns at program end (Esc or the ENDE button), and on a shelf with the
// box to open next (PgDn, PgUp).
std::optional<std::filesystem::path> ABFRAGE(frame::Programm& p, MenuRest* rest = nullptr);
// Program end: the screen cleared to 0x07.
void ENDEDATEI(frame::Programm& p);

// The whole run: startSequence, prepareMenu, startupGuidance, ABFRAGE, ENDEDATEI. On a
// shelf it may end with the box to open next instead, without ENDEDATEI.
std::optional<std::filesystem::path> runProgram(frame::Programm& p, MenuRest* rest = nullptr);

}  // namespace menu
