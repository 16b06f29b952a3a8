#pragma once
// What the keyboard and the mouse last did: the last key code and where it came from, the
// mouse's place and button, the input MINSTAT found and MKINP has yet to hand out, and the
// insert state. Internal to toolkit/; input.cpp keeps it.

#include <cstdint>
#include <optional>

namespace toolkit {

struct Input {
    std::uint16_t key;
    bool fromMouse;
};

struct InputState {
    std::uint16_t lastKey = 0;
    bool mouseSelect = false;   // the last event came from the mouse
    bool mousePressed = false;  // a mouse button is held
    int mouseRow = 0, mouseCol = 0;
    std::optional<Input> pending;  // found by MINSTAT, handed out by MKINP
    bool insertMode = true;        // the keyboard's insert state, Ins toggles
};

}  // namespace toolkit
