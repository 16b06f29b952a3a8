#pragma once
// What the benchmark drivers share: keys from a script with a mark at chosen keys, a clock
// on which waits cost nothing, the program objects a driver runs, and the peak memory of
// the process.

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "dos/dos.h"
#include "dos/drives.h"
#include "frame/program_state.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/input.h"
#include "pc/pc.h"
#include "pc/speaker.h"
#include "toolkit/toolkit.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Hands out the scripted keys; remembers when the key marked as the start was taken and
// when the program first asked for a key beyond the script (the end of the work). After
// the script every wait gets `afterScript` (Esc leaves most dialogues).
class ScriptConsole final : public pc::Console {
public:
    void push(std::uint16_t key) {
        keys_.push_back(key);
        ++pushed_;
    }
    void type(std::string_view text) {
        for (char ch : text) push(pc::charKey(static_cast<std::uint8_t>(ch)));
    }
    // The next pushed key starts the measured work when it is taken.
    void markStart() { startAt_ = pushed_; }
    void afterScript(std::uint16_t key) { afterScript_ = key; }
    // Called once, when the program first asks for a key beyond the script.
    void atEnd(std::function<void()> f) { atEnd_ = std::move(f); }

    void show(const pc::TextScreen&) override {}
    std::optional<pc::InputEvent> poll() override { return std::nullopt; }
    pc::InputEvent wait() override {
        if (keys_.empty()) {
            ++waitsAfterScript_;
            if (!end_) {
                end_ = Clock::now();
                if (atEnd_) atEnd_();
            }
            if (!afterScript_) throw std::runtime_error("the program asked for more keys than scripted");
            return pc::InputEvent::keyPress(*afterScript_);
        }
        if (startAt_ && taken_ == *startAt_) start_ = Clock::now();
        ++taken_;
        const std::uint16_t key = keys_.front();
        keys_.pop_front();
        return pc::InputEvent::keyPress(key);
    }

    bool finished() const { return start_ && end_; }
    // How often the program asked for a key beyond the script.
    std::size_t waitsAfterScript() const { return waitsAfterScript_; }
    double seconds() const { return std::chrono::duration<double>(*end_ - *start_).count(); }

private:
    std::deque<std::uint16_t> keys_;
    std::optional<std::size_t> startAt_;
    std::size_t pushed_ = 0, taken_ = 0, waitsAfterScript_ = 0;
    std::optional<std::uint16_t> afterScript_;
    std::function<void()> atEnd_;
    std::optional<Clock::time_point> start_, end_;
};

// Waits only move this clock on, so tones and pauses after beeps take no time.
class InstantClock final : public pc::Clock {
public:
    std::uint64_t nowMicros() override { return now_; }
    void sleepMicros(std::uint64_t us) override { now_ += us; }

private:
    std::uint64_t now_ = 0;
};

// The program as a driver runs it: keys from the script, waits that cost nothing, no sound,
// the drives of `table` and the program directory `programDir`, the toolkit as at start-up.
struct Program {
    Program(dos::DriveTable driveTable, const std::filesystem::path& programDir)
        : table(std::move(driveTable)), dos(dos::Drives(table)), speaker(clock), pc(console, speaker, clock),
          tk(pc, programDir), programm(tk, dos) {
        tk.INITHARDWARE();
        tk.INITWINDOWS();
    }

    ScriptConsole console;
    InstantClock clock;
    dos::DriveTable table;
    dos::Dos dos;
    pc::SilentSpeaker speaker;
    pc::Pc pc;
    toolkit::Toolkit tk;
    frame::Programm programm;
};

inline long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace bench
