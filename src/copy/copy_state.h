#pragma once
// What F3 keeps from one call to the next: the text of its suffix field.

#include <string>

namespace copy {

struct CopyState {
    std::string SPEZI;  // the F3 field
};

}  // namespace copy
