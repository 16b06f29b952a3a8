// Archives a CD directory the way F8 does: the slot allocation, the naming dialogue with a
// typed name, the drive tests and the listing into the program directory. Keys come from a
// script, time and sound cost nothing, so the figure is the work of F8 itself.
//
//   archive_bench CD_DIR PROGRAM_DIR   prints "seconds=<wall> peak_kib=<peak RSS>"
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <stdexcept>

#include "archive/archive.h"
#include "dos/dos.h"
#include "frame/program_state.h"
#include "pc/pc.h"
#include "toolkit/toolkit.h"
#include "bench_support.h"

using frame::Programm;

namespace {

class ScriptConsole final : public pc::Console {
public:
    void push(std::uint16_t key) { keys_.push_back(pc::InputEvent::keyPress(key)); }
    void show(const pc::TextScreen&) override {}
    std::optional<pc::InputEvent> poll() override {
        if (keys_.empty()) return std::nullopt;
        return wait();
    }
    pc::InputEvent wait() override {
        if (keys_.empty()) throw std::runtime_error("the dialogue asked for more keys than scripted");
        const pc::InputEvent event = keys_.front();
        keys_.pop_front();
        return event;
    }

private:
    std::deque<pc::InputEvent> keys_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CD_DIR PROGRAM_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path cd = argv[1], programDir = argv[2];

    ScriptConsole console;
    for (char ch : std::string("BENCH")) console.push(pc::charKey(static_cast<std::uint8_t>(ch)));
    for (int i = 0; i < 3; ++i) console.push(pc::key::Enter);  // the name, the insert box, the F3 hint
    bench::InstantClock clock;
    pc::SilentSpeaker speaker(clock);
    pc::Pc pc(console, speaker, clock);
    dos::DriveTable table;
    table.map('E', cd.string());
    dos::Dos services{dos::Drives(table)};
    toolkit::Toolkit tk(pc, programDir);
    tk.INITHARDWARE();
    tk.INITWINDOWS();
    Programm p(tk, services);
    p.CDROMLAUFWERK.append("E:");

    const auto start = std::chrono::steady_clock::now();
    archive::BALKEN(p);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;

    if (p.AKTUELL != "BENCH") {
        std::fprintf(stderr, "the CD was not archived\n");
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds=%.3f peak_kib=%ld\n", wall.count(), usage.ru_maxrss);
    return 0;
}
