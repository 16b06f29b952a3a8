// Driver for bench/image_copy.sh: copies one file out of a CD image with COPYFILE, the way
// F2 does, from drive E: (the image) to drive C: (the target directory), with the screen in
// memory and no terminal. Prints the wall time of the copy in seconds.
//
//   image_copy_bench IMAGE NAME TARGET_DIRECTORY     (NAME in the image's root)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "copy/copy.h"
#include "dos/drives.h"
#include "frame/program_state.h"
#include "pc/pc.h"

using frame::Programm;

namespace fs = std::filesystem;

namespace {

// Nothing to show, nothing typed: the copy never waits for input.
class NoConsole final : public pc::Console {
public:
    void show(const pc::TextScreen&) override {}
    std::optional<pc::InputEvent> poll() override { return std::nullopt; }
    pc::InputEvent wait() override { return pc::InputEvent::keyPress(pc::key::Enter); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: image_copy_bench IMAGE NAME TARGET_DIRECTORY\n");
        return 2;
    }
    const fs::path image = fs::absolute(argv[1]), targetDir = fs::absolute(argv[3]);
    const std::string name = argv[2];
    dos::DriveTable table;
    table.map('E', image.string());
    table.map('C', targetDir.string());
    dos::Dos dos{dos::Drives(table)};
    pc::SystemClock clock;
    pc::SilentSpeaker speaker(clock);
    NoConsole console;
    pc::Pc pc(console, speaker, clock);
    toolkit::Toolkit tk(pc, targetDir);
    Programm p(tk, dos);

    const auto start = std::chrono::steady_clock::now();
    const bool copied = copy::COPYFILE(p, "E:\\" + name, "C:\\" + name);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", seconds.count());
    return copied ? 0 : 1;
}
