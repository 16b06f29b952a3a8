// Keyboard and mouse input. Every mouse event passes through here: it updates the mouse
// state, drags a movable window held by its top line, turns a released left click on a live
// area into that area's key, and hands anything else to the topmost level's mouse handler.
#include <algorithm>
#include <utility>

#include "toolkit/toolkit.h"

namespace toolkit {

int Toolkit::addMouseHandler(MouseHandler handler) {
    const int id = nextHandlerId_++;
    handlers_.push_back(Handler{id, windowCount(), std::move(handler)});
    return id;
}

void Toolkit::removeMouseHandler(int handler) {
    std::erase_if(handlers_, [handler](const Handler& h) { return h.id == handler; });
}

std::optional<Toolkit::Input> Toolkit::interpret(const pc::InputEvent& event) {
    if (event.isKey()) return Input{event.key, false};
    return interpretMouse(event.mouse);
}

std::optional<Toolkit::Input> Toolkit::interpretMouse(const pc::MouseEvent& event) {
    mouseRow_ = event.row;
    mouseCol_ = event.col;
    const bool left = event.button == 0;
    if (event.action == pc::MouseAction::Press || event.action == pc::MouseAction::Drag) mousePressed_ = true;
    if (event.action == pc::MouseAction::Release) mousePressed_ = false;

    if (grabbing_ && event.action == pc::MouseAction::Drag) {
        const int row = grabRow_, col = grabCol_;
        moveTopWindow(event.row - grabRow_, event.col - grabCol_);
        if (grabRow_ == row && grabCol_ == col) return std::nullopt;
        return Input{kWindowMoved, true};
    }
    if (grabbing_ && event.action == pc::MouseAction::Release) {
        grabbing_ = false;
        return std::nullopt;
    }
    if (left && event.action == pc::MouseAction::Press && !liveAreaAt(event.row, event.col) && grabsTopWindow(event.row, event.col)) {
        grabbing_ = true;
        grabRow_ = event.row;
        grabCol_ = event.col;
        return std::nullopt;
    }
    if (left && event.action == pc::MouseAction::Press) {
        const Area* area = liveAreaAt(event.row, event.col);
        pressedArea_ = area ? area->id : 0;
        if (area) return std::nullopt;
    }
    if (left && event.action == pc::MouseAction::Release) {
        const Area* area = liveAreaAt(event.row, event.col);
        const int pressed = std::exchange(pressedArea_, 0);
        if (area && area->id == pressed) return Input{area->key, true};
        if (area || pressed) return std::nullopt;
    }
    const int level = windowCount();
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (it->level != level) continue;
        if (const std::uint16_t key = it->handle(event)) return Input{key, true};
        break;
    }
    return std::nullopt;
}

std::uint16_t Toolkit::deliver(Input input) {
    mouseSelect_ = input.fromMouse;
    lastKey_ = input.key;
    return input.key;
}

bool Toolkit::MINSTAT() {
    while (!pending_ && pc_.inputPending()) pending_ = interpret(pc_.nextInput());
    return pending_.has_value();
}

std::uint16_t Toolkit::MKINP() {
    while (!pending_) pending_ = interpret(pc_.nextInput());
    return deliver(*std::exchange(pending_, std::nullopt));
}

}  // namespace toolkit
