#pragma once
// A console that plays a script of input events and checkpoints. When the script is used
// up, waiting throws ScriptEnded, which ends the run under test. The screen shown at each
// wait is kept, so a test can read what the user saw while the program waited.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "pc/console.h"

namespace rig {

struct ScriptEnded : std::exception {
    const char* what() const noexcept override { return "input script used up"; }
};

class ScriptedConsole final : public pc::Console {
public:
    using Checkpoint = std::function<void(const pc::TextScreen&)>;

    void show(const pc::TextScreen& screen) override {
        shown_ = screen;
        ++shows_;
    }
    std::optional<pc::InputEvent> poll() override;
    pc::InputEvent wait() override;

    void push(pc::InputEvent event) { script_.emplace_back(event); }
    void push(Checkpoint checkpoint) { script_.emplace_back(std::move(checkpoint)); }
    bool used() const { return script_.empty(); }

    // The screen as last shown (at the last wait, sleep or tone).
    const pc::TextScreen& shown() const { return shown_; }
    int shows() const { return shows_; }

private:
    void runCheckpoints();
    std::deque<std::variant<pc::InputEvent, Checkpoint>> script_;
    pc::TextScreen shown_;
    int shows_ = 0;
    int idlePolls_ = 0;
};

}  // namespace rig
