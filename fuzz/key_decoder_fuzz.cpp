// The terminal's key and mouse decoder on arbitrary bytes, split into arbitrary reads at
// arbitrary times: never crashes, every mouse event lands on the screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/terminal_input.h"
#include "pc/text_screen.h"

namespace {

void check(const pc::InputEvent& event) {
    if (event.isMouse() && !pc::TextScreen::inside(event.mouse.row, event.mouse.col)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::TerminalDecoder decoder;
    std::uint64_t now = 1'000'000;
    std::size_t pos = 0;
    while (pos < size) {
        // The first byte of each chunk says how long it is and how much time passed.
        std::size_t length = 1 + data[pos] % 16;
        now += (data[pos] >> 4) * 4'000;
        ++pos;
        std::size_t take = std::min(length, size - pos);
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data) + pos, take), now);
        pos += take;
        while (auto event = decoder.next(now)) check(*event);
    }
    now += 1'000'000;
    while (auto event = decoder.next(now)) check(*event);
    if (decoder.deadline()) __builtin_trap();  // nothing may stay pending for ever
    return 0;
}
