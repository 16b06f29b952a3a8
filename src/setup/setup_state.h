#pragma once
// What the set-up dialogues keep from one call to the next: the text of their fields.

#include <string>

namespace setup {

struct SetupState {
    std::string CDROMMM;  // the F10 field
    std::string ZIELI;    // the F9 field
};

}  // namespace setup
