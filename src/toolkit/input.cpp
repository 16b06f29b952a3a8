// Keyboard and mouse input. Every mouse event passes through here: it updates the mouse
// state, drags a movable window held by its top line, turns a released left click on a live
// area into that area's key, and hands anything else to the topmost level's mouse handler.
#include <utility>

#include "toolkit/toolkit.h"

namespace toolkit {

int Toolkit::addMouseHandler(MouseHandler handler) { return handlers_.add(std::move(handler), windowCount()); }

void Toolkit::removeMouseHandler(int handler) { handlers_.remove(handler); }

// An empty result means the event gave no input for the program, though it may have changed the
// mouse state or moved a window.
std::optional<Input> Toolkit::interpret(const pc::InputEvent& event) {
    if (event.isKey()) return Input{event.key, false};
    return interpretMouse(event.mouse);
}

std::optional<Input> Toolkit::interpretMouse(const pc::MouseEvent& event) {
    // Noted before any return, so events that yield no input also update the mouse's place.
    input_.mouseRow = event.row;
    input_.mouseCol = event.col;
    const bool left = event.button == 0;
    if (event.action == pc::MouseAction::Press || event.action == pc::MouseAction::Drag) input_.mousePressed = true;
    if (event.action == pc::MouseAction::Release) input_.mousePressed = false;

    if (grab_.active && event.action == pc::MouseAction::Drag) {
        const int row = grab_.row, col = grab_.col;
        moveTopWindow(event.row - grab_.row, event.col - grab_.col);
        // If the grab point has not changed, nothing moved and the program hears nothing.
        if (grab_.row == row && grab_.col == col) return std::nullopt;
        return Input{kWindowMoved, true};
    }
    if (grab_.active && event.action == pc::MouseAction::Release) {
        grab_.active = false;
        return std::nullopt;
    }
    const int level = windowCount();
    // Only areas of the topmost level count; those of windows beneath do not react.
    const MouseArea* area = areas_.liveAt(event.row, event.col, level);
    // An area on the top line goes before dragging, so it can still be clicked.
    if (left && event.action == pc::MouseAction::Press && !area && grabsTopWindow(event.row, event.col)) {
        grab_ = WindowGrab{true, event.row, event.col};
        return std::nullopt;
    }
    if (left && event.action == pc::MouseAction::Press) {
        areas_.press(area);
        if (area) return std::nullopt;
    }
    if (left && event.action == pc::MouseAction::Release) {
        const int pressed = areas_.takePressed();
        // A click needs press and release on the same area: pressed on 3 and released on 5 gives
        // nothing. A release with no area at either end goes on to the handler.
        if (area && area->id == pressed) return Input{area->key, true};
        if (area || pressed) return std::nullopt;
    }
    if (const std::uint16_t key = handlers_.offer(event, level)) return Input{key, true};
    return std::nullopt;
}

// Runs when input is handed out, not when it is found, so MINSTAT leaves lastKey and mouseSelect
// alone.
std::uint16_t Toolkit::deliver(Input input) {
    input_.mouseSelect = input.fromMouse;
    input_.lastKey = input.key;
    return input.key;
}

bool Toolkit::MINSTAT() {
    while (!input_.pending && pc_.inputPending()) input_.pending = interpret(pc_.nextInput());
    // The input stays pending, so repeated calls give the same answer until MKINP takes it.
    return input_.pending.has_value();
}

std::uint16_t Toolkit::MKINP() {
    while (!input_.pending) input_.pending = interpret(pc_.nextInput());
    // The exchange empties pending, so each input is handed out once.
    return deliver(*std::exchange(input_.pending, std::nullopt));
}

}  // namespace toolkit
