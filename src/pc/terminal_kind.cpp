#include "pc/terminal_kind.h"

#include <array>

namespace pc {

bool addressesCursor(std::string_view term) {
    constexpr std::array<std::string_view, 4> kWithout = {"dumb", "unknown", "glasstty", "tty33"};
    for (std::string_view kind : kWithout)
        if (term == kind) return false;
    return true;
}

}  // namespace pc
