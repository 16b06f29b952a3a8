#pragma once
// Turns the bytes a terminal sends into the PC's input events: the key sequences of xterm,
// VT220, rxvt and the Linux console as DOS key codes, typed UTF-8 letters as code page 437
// characters, and SGR and X10 mouse reports as presses, releases, drags and wheel notches.
// Unknown sequences are dropped whole. The decoder never reads a clock itself: every batch
// of bytes comes with the time it was read, so a lone Esc can be told from the start of a
// sequence (it is Esc once 25 ms pass with nothing after it).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "pc/code_page.h"
#include "pc/input.h"

namespace pc {

inline constexpr std::uint64_t kEscTimeoutMicros = 25'000;

class TerminalDecoder {
public:
    // Typed letters become the bytes of `codePage`, the screen's character set.
    explicit TerminalDecoder(CodePage codePage = CodePage::Cp437) : codePage_(codePage) {}

    // Bytes read from the terminal at `nowMicros`.
    void feed(std::string_view bytes, std::uint64_t nowMicros);
    // The next decoded event, if one is complete at `nowMicros`.
    std::optional<InputEvent> next(std::uint64_t nowMicros);
    // While the start of a sequence waits for its rest: the time at which it is given up
    // (a lone Esc then counts as the Esc key).
    std::optional<std::uint64_t> deadline() const;

    // One decoding step over the front of the pending bytes.
    struct Step {
        std::size_t consumed = 0;  // 0: the bytes so far are the start of a longer sequence
        std::optional<InputEvent> event;
    };

private:

    void decodeComplete();
    void expireIfStale(std::uint64_t nowMicros);
    Step decodeOne(std::string_view bytes);
    Step decodeEscape(std::string_view bytes);
    Step decodeCsi(std::string_view bytes);
    Step decodeX10Mouse(std::string_view bytes);
    std::optional<InputEvent> mouseReport(int code, int col, int row, bool released);

    CodePage codePage_;
    std::string pending_;  // an incomplete sequence at the end of the input so far
    std::deque<InputEvent> ready_;
    std::uint64_t lastBytesAt_ = 0;
    int heldButton_ = 0;  // X10 releases do not say which button went up
};

}  // namespace pc
