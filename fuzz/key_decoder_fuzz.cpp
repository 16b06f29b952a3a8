// The terminal's key and mouse decoder on arbitrary bytes, split into arbitrary reads at
// arbitrary times: never crashes, every mouse event has a terminal position, and mapped
// onto the screen wherever it stands, it lands on a shown cell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/screen_placement.h"
#include "pc/terminal_input.h"
#include "pc/text_screen.h"

namespace {

void check(const pc::InputEvent& event) {
    if (!event.isMouse()) return;
    if (event.mouse.row < 1 || event.mouse.col < 1) __builtin_trap();
    const pc::RowSpan zoomed{1, 24};
    for (const auto& placement : {pc::placeScreen(80, 25, std::nullopt), pc::placeScreen(101, 32, std::nullopt),
                                  pc::placeScreen(80, 24, std::nullopt), pc::placeScreen(80, 24, zoomed),
                                  pc::placeScreen(80, 23, std::nullopt), pc::placeScreen(80, 23, zoomed)}) {
        const auto onScreen = pc::mouseOnScreen(*placement, event.mouse);
        if (onScreen && (!placement->shows(onScreen->row) || !pc::TextScreen::inside(onScreen->row, onScreen->col)))
            __builtin_trap();
    }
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
