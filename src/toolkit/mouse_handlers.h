#pragma once
// The mouse handlers that take the events no area takes. Like areas, a handler belongs to
// the window level it was added at and goes when that window closes. Internal to toolkit/.

#include <cstdint>
#include <functional>
#include <vector>

#include "pc/input.h"

namespace toolkit {

class MouseHandlers {
public:
    using Handle = std::function<std::uint16_t(const pc::MouseEvent&)>;

    int add(Handle handle, int level);  // the handler's number
    void remove(int id);
    void dropAbove(int level);
    void clear() { handlers_.clear(); }
    // The key code the newest handler of `level` makes of the event; 0 for none.
    std::uint16_t offer(const pc::MouseEvent& event, int level) const;

private:
    struct Handler {
        int id;
        int level;
        Handle handle;
    };
    std::vector<Handler> handlers_;
    int nextId_ = 1;
};

}  // namespace toolkit
