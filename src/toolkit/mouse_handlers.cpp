/*
 * Keeps handlers in the order they were added, each tagged with a window level, and hands an event
 * to the newest one of a single level.
 */
#include "toolkit/mouse_handlers.h"

#include <utility>

namespace toolkit {

int MouseHandlers::add(Handle handle, int level) {
    const int id = nextId_++;
    handlers_.push_back(Handler{id, level, std::move(handle)});
    return id;
}

void MouseHandlers::remove(int id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void MouseHandlers::dropAbove(int level) {
    std::erase_if(handlers_, [level](const Handler& h) { return h.level > level; });
}

std::uint16_t MouseHandlers::offer(const pc::MouseEvent& event, int level) const {
    // Its answer is final: after a 0 no older handler is asked.
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if (it->level == level) return it->handle(event);
    return 0;
}

}  // namespace toolkit
