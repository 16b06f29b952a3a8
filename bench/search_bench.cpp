// The search over all catalogues (F5) as the program runs it: the term typed into the
// search field, the catalogues of the eight archives searched, the hits written to
// finde.dat. Prints the wall time of the search and the peak memory.
//
//   search_bench make DIR MEGABYTES SEED   eight archives CD1..CD8 in DIR, each with a
//                                          catalogue of MEGABYTES made from SEED's lines
//   search_bench run DIR TERM              the search; prints "seconds hits peak_kib"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "dos/cp437.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "frame/programm.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/pc.h"
#include "pc/speaker.h"
#include "search/search.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::size_t countLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// Types the term and Enter; the first wait after that is the end of the search. Then Esc
// for whatever follows (the viewer, or the box for too many hits).
class BenchConsole final : public pc::Console {
public:
    BenchConsole(const std::string& term, fs::path result) : result_(std::move(result)) {
        for (char ch : dos::cp437(term)) script_.push_back(pc::charKey(static_cast<std::uint8_t>(ch)));
        script_.push_back(pc::key::Enter);
    }
    void show(const pc::TextScreen&) override {}
    std::optional<pc::InputEvent> poll() override { return std::nullopt; }
    pc::InputEvent wait() override {
        if (script_.empty()) {
            if (!searchEnd_) {
                searchEnd_ = Clock::now();
                hits_ = countLines(result_) - kFrameLines;
            }
            return pc::InputEvent::keyPress(pc::key::Esc);
        }
        if (script_.size() == 1) enter_ = Clock::now();
        const std::uint16_t key = script_.front();
        script_.pop_front();
        return pc::InputEvent::keyPress(key);
    }
    double seconds() const { return std::chrono::duration<double>(*searchEnd_ - *enter_).count(); }
    bool finished() const { return enter_ && searchEnd_; }
    std::size_t hits() const { return hits_; }

private:
    // Per archive two rules, the separator and the footer; then the end line and an empty line.
    static constexpr std::size_t kFrameLines = 8 * 4 + 2;

    fs::path result_;
    std::size_t hits_ = 0;
    std::deque<std::uint16_t> script_;
    std::optional<Clock::time_point> enter_, searchEnd_;
};

// The sounds, and the pauses after beeps, are not part of the search's speed: tones are
// silent and waits only move this clock on.
class NoSpeaker final : public pc::Speaker {
public:
    void play(const pc::Tone&) override {}
};

class NoWaitClock final : public pc::Clock {
public:
    std::uint64_t nowMicros() override { return system_.nowMicros() + slept_; }
    void sleepMicros(std::uint64_t us) override { slept_ += us; }

private:
    pc::SystemClock system_;
    std::uint64_t slept_ = 0;
};

long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int make(const fs::path& dir, double megabytes, const fs::path& seed) {
    std::ifstream in(seed, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    if (lines.empty()) {
        std::cerr << "search_bench: empty seed " << seed << '\n';
        return 1;
    }
    fs::create_directories(dir);
    const auto bytes = static_cast<std::uintmax_t>(megabytes * 1024 * 1024);
    for (int slot = 1; slot <= 8; ++slot) {
        const std::string name = "CD" + std::to_string(slot);
        std::ofstream(dir / ("!" + std::to_string(slot)), std::ios::binary) << name << std::string(8 - name.size(), ' ') << "\r\n";
        std::ofstream(dir / name, std::ios::binary) << "E:\\FILES.BBS\r\n";
        std::ofstream catalogue(dir / (name + ".DAT"), std::ios::binary);
        for (std::uintmax_t written = 0; written < bytes; written += lines.size()) catalogue << lines;
        catalogue << '\x1A';
    }
    std::ofstream(dir / "aktuell.cfg", std::ios::binary) << "CD1     \r\n";
    return 0;
}

int run(const fs::path& dir, const std::string& term) {
    dos::DriveTable table;
    table.map('C', dir.string());
    dos::Dos dosServices{dos::Drives(table)};
    NoWaitClock clock;
    NoSpeaker speaker;
    BenchConsole console(term, dir / "finde.dat");
    pc::Pc pc(console, speaker, clock);
    toolkit::Toolkit tk(pc, dosServices, dir);
    Programm programm(tk, dosServices);
    ALLEKATALOGE(programm);
    if (!console.finished()) {
        std::cerr << "search_bench: the search did not run\n";
        return 1;
    }
    std::printf("%.4f %zu %ld\n", console.seconds(), console.hits(), peakKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 5) return make(argv[2], std::atof(argv[3]), argv[4]);
    if (mode == "run" && argc == 4) return run(argv[2], argv[3]);
    std::cerr << "usage: search_bench make DIR MEGABYTES SEED | run DIR TERM\n";
    return 2;
}
