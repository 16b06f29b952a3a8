#pragma once
// The main menu's keys: each function key with its handler and its button, in one table
// that both the drawing of the menu and the key loop read.

#include <cstdint>
#include <span>

namespace frame {
struct Programm;
}  // namespace frame

namespace menu {

using Handler = void (*)(frame::Programm&);

struct MenuKey {
    std::uint16_t key;
    Handler handler;                          // nullptr: the key loop answers it itself
    void (*drawButton)(frame::Programm&);     // nullptr: the key has no button of its own
    bool drawnAtStart;                        // drawn once when the menu is set up
    bool drawnEachPass;                       // drawn again before every key: it shows what handlers change
};

// In the order the buttons are drawn.
std::span<const MenuKey> menuKeys();

// The handler of a function key, or nullptr.
Handler handlerFor(std::uint16_t key);

}  // namespace menu
