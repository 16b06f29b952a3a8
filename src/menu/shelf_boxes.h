#pragma once
// The main menu on a shelf: row 2, empty in every screen of a box, shows which box is open
// ("Kiste 03 von 30"), and PgDn and PgUp open the next and the previous box. The box after
// the last is a new, empty one only when the last holds eight archives.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace frame {
struct Programm;
}  // namespace frame

namespace menu {

// Nothing off a shelf.
void drawOpenBox(frame::Programm& p);
// The box PgDn or PgUp opens, made where it is the new one; nothing for other keys, off a
// shelf, before the first box, after a last box with room, and for a box another
// full-screen program holds (which is told in a notice).
std::optional<std::filesystem::path> boxForKey(frame::Programm& p, std::uint16_t key);

}  // namespace menu
