#include "support/scripted_console.h"

namespace rig {

namespace {
// A loop that polls an empty script this often without waiting is taken as idle for ever.
constexpr int kIdlePollLimit = 10'000;
}

void ScriptedConsole::runCheckpoints() {
    while (!script_.empty() && std::holds_alternative<Checkpoint>(script_.front())) {
        Checkpoint checkpoint = std::get<Checkpoint>(script_.front());
        script_.pop_front();
        checkpoint(shown_);
    }
}

std::optional<pc::InputEvent> ScriptedConsole::poll() {
    runCheckpoints();
    if (script_.empty()) {
        if (++idlePolls_ > kIdlePollLimit) throw ScriptEnded{};
        return std::nullopt;
    }
    idlePolls_ = 0;
    pc::InputEvent event = std::get<pc::InputEvent>(script_.front());
    script_.pop_front();
    return event;
}

pc::InputEvent ScriptedConsole::wait() {
    runCheckpoints();
    if (script_.empty()) throw ScriptEnded{};
    pc::InputEvent event = std::get<pc::InputEvent>(script_.front());
    script_.pop_front();
    return event;
}

}  // namespace rig
