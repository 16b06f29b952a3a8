// The terminal writer's cost: bytes and time for a whole frame, a changed button and a
// progress line, as the program's screens produce them.

#include <chrono>
#include <cstdio>
#include <string>

#include "pc/terminal_output.h"

namespace {

pc::TextScreen menuLikeScreen() {
    pc::TextScreen screen;
    for (int row = 1; row <= pc::kRows; ++row)
        for (int col = 1; col <= pc::kColumns; ++col) screen.setCell(row, col, pc::Cell{0xB1, 0x17});
    for (int col = 1; col <= pc::kColumns; ++col) {
        screen.setCell(1, col, pc::Cell{0xC4, 0x75});
        screen.setCell(24, col, pc::Cell{0xC4, 0x75});
    }
    for (int row = 3; row <= 21; row += 3) {
        screen.write(row, 4, " <F10> CD-ROM-Laufwerk = E: ", 0x1F);
        screen.write(row + 1, 4, std::string(30, static_cast<char>(0xDF)), 0x71);
    }
    screen.write(25, 1, std::string(80, ' '), 0x5F);
    return screen;
}

template <typename Step>
void measure(const char* what, int rounds, Step step) {
    std::size_t bytes = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) bytes += step(i);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-24s %8.0f bytes/frame %8.2f us/frame\n", what, double(bytes) / rounds, seconds * 1e6 / rounds);
}

}  // namespace

int main() {
    const pc::TerminalCaps caps;
    const pc::TextScreen screen = menuLikeScreen();
    constexpr int kRounds = 20000;

    measure("whole frame", kRounds, [&](int) {
        pc::TerminalView view;
        return pc::renderScreen(view, screen, caps).size();
    });

    pc::TerminalView view;
    pc::renderScreen(view, screen, caps);
    pc::TextScreen changed = screen;
    measure("one button changed", kRounds, [&](int i) {
        changed.write(6, 4, i % 2 ? " <F7> Archiv = PEGASUS      " : " <F7> Archiv = * LEER *     ", 0x1F);
        return pc::renderScreen(view, changed, caps).size();
    });
    measure("progress line", kRounds, [&](int i) {
        changed.write(22, 10, std::to_string(i * 4096) + " Bytes", 0x5E);
        return pc::renderScreen(view, changed, caps).size();
    });
    measure("nothing changed", kRounds, [&](int) { return pc::renderScreen(view, changed, caps).size(); });
    return 0;
}
