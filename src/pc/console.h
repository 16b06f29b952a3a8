#pragma once
// The device that shows the text screen and delivers keys and mouse events: the terminal
// back end in the program, a scripted console in the tests.

#include <optional>

#include "pc/input.h"
#include "pc/text_screen.h"

namespace pc {

class Console {
public:
    virtual ~Console() = default;
    // Makes the device show this screen (only what changed needs to go out).
    virtual void show(const TextScreen& screen) = 0;
    // The next input event if one is there now; never waits.
    virtual std::optional<InputEvent> poll() = 0;
    // Waits for the next input event without spinning the CPU.
    virtual InputEvent wait() = 0;
};

}  // namespace pc
