#include "pc/terminal_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pc {
void PrintTo(const InputEvent& e, std::ostream* os) {
    if (e.isKey()) *os << "key 0x" << std::hex << e.key << std::dec;
    else *os << "mouse " << int(e.mouse.action) << " at " << e.mouse.row << "," << e.mouse.col << " button " << e.mouse.button;
}
}  // namespace pc

namespace {

using pc::InputEvent;
using pc::MouseAction;
namespace key = pc::key;

constexpr std::uint64_t kStart = 1'000'000;
constexpr std::uint64_t kLater = kStart + pc::kEscTimeoutMicros;

InputEvent k(std::uint16_t code) { return InputEvent::keyPress(code); }
InputEvent m(MouseAction action, int row, int col, int button = 0) {
    return InputEvent::mouseEvent(action, row, col, button);
}

std::vector<InputEvent> drain(pc::TerminalDecoder& decoder, std::uint64_t now) {
    std::vector<InputEvent> events;
    while (auto event = decoder.next(now)) events.push_back(*event);
    return events;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // typed characters and the control keys
        {"letters", "aZ1 ", {k(0x1E61), k(0x2C5A), k(0x0231), k(0x3920)}},
        {"Enter as CR and as LF", "\r\n", {k(key::Enter), k(key::Enter)}},
        {"Backspace as DEL and BS", "\x7f\x08", {k(key::Backspace), k(key::Backspace)}},
        {"Tab", "\t", {k(key::Tab)}},
        {"Ctrl+C", "\x03", {k(0x2E03)}},
        // xterm
        {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {k(key::F1), k(key::F2), k(key::F3), k(key::F4)}},
        {"xterm F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {k(key::F5), k(key::F6), k(key::F7), k(key::F8), k(key::F9), k(key::F10)}},
        {"cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", {k(key::Up), k(key::Down), k(key::Right), k(key::Left)}},
        {"application cursor keys", "\x1bOA\x1bOB\x1bOC\x1bOD", {k(key::Up), k(key::Down), k(key::Right), k(key::Left)}},
        {"xterm Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", {k(key::Home), k(key::End), k(key::Home), k(key::End)}},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {k(key::Ins), k(key::Del), k(key::PgUp), k(key::PgDn)}},
        {"xterm Ctrl+PgUp Ctrl+PgDn", "\x1b[5;5~\x1b[6;5~", {k(key::CtrlPgUp), k(key::CtrlPgDn)}},
        {"xterm Shift+F1 and Ctrl+F5", "\x1b[1;2P\x1b[15;5~", {k(0x5400), k(0x6200)}},
        {"Shift+Up is Up", "\x1b[1;2A", {k(key::Up)}},
        // VT220 and rxvt
        {"VT220 F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {k(key::F1), k(key::F2), k(key::F3), k(key::F4)}},
        {"VT220 Home End", "\x1b[1~\x1b[4~", {k(key::Home), k(key::End)}},
        {"rxvt Home End", "\x1b[7~\x1b[8~", {k(key::Home), k(key::End)}},
        {"rxvt Ctrl+PgUp Ctrl+PgDn", "\x1b[5^\x1b[6^", {k(key::CtrlPgUp), k(key::CtrlPgDn)}},
        {"rxvt Shift+PgUp", "\x1b[5$", {k(key::PgUp)}},
        // Linux console
        {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
         {k(key::F1), k(key::F2), k(key::F3), k(key::F4), k(key::F5)}},
        // Alt
        {"Alt+letters", "\x1b" "a\x1bX", {k(0x1E00), k(0x2D00)}},
        {"Esc Esc", "\x1b\x1b", {k(key::Esc), k(key::Esc)}},
        // unknown and broken sequences leave nothing behind
        {"unknown CSI", "\x1b[99~\x1b[?1;2c\x1b[I" "a", {k(0x1E61)}},
        {"CSI broken off by a new one", "\x1b[1;\x1b[A", {k(key::Up)}},
        {"unknown SS3", "\x1bOx" "b", {k(0x3062)}},
        {"stray UTF-8 continuation", "\x80" "a", {k(0x1E61)}},
        {"character without a code page 437 form", "\xe2\x82\xac" "a", {k(0x1E61)}},  // €
        // mouse, SGR (1006)
        {"SGR left click", "\x1b[<0;6;4M\x1b[<0;6;4m", {m(MouseAction::Press, 4, 6), m(MouseAction::Release, 4, 6)}},
        {"SGR right press, drag, release", "\x1b[<2;10;3M\x1b[<34;11;3M\x1b[<2;12;3m",
         {m(MouseAction::Press, 3, 10, 2), m(MouseAction::Drag, 3, 11, 2), m(MouseAction::Release, 3, 12, 2)}},
        {"SGR wheel", "\x1b[<64;5;5M\x1b[<65;5;5M", {m(MouseAction::WheelUp, 5, 5), m(MouseAction::WheelDown, 5, 5)}},
        {"SGR with Ctrl held", "\x1b[<16;1;1M", {m(MouseAction::Press, 1, 1)}},
        {"SGR beyond 80 x 25 keeps the terminal's position", "\x1b[<0;81;4M\x1b[<32;100;30M\x1b[<0;100;30m",
         {m(MouseAction::Press, 4, 81), m(MouseAction::Drag, 30, 100), m(MouseAction::Release, 30, 100)}},
        {"SGR motion without a button", "\x1b[<35;5;5M", {}},
        // mouse, X10
        {"X10 click", "\x1b[M &$\x1b[M#&$", {m(MouseAction::Press, 4, 6), m(MouseAction::Release, 4, 6)}},
        {"X10 middle press, drag, release", "\x1b[M!%%\x1b[MA&%\x1b[M#'%",
         {m(MouseAction::Press, 5, 5, 1), m(MouseAction::Drag, 5, 6, 1), m(MouseAction::Release, 5, 7, 1)}},
        {"X10 wheel", "\x1b[M`##\x1b[Ma##", {m(MouseAction::WheelUp, 3, 3), m(MouseAction::WheelDown, 3, 3)}},
    };
    return table;
}

TEST(TerminalDecoder, DecodesTheSequencesOfTheCommonTerminals) {
    for (const Case& c : cases()) {
        pc::TerminalDecoder decoder;
        decoder.feed(c.bytes, kStart);
        EXPECT_EQ(drain(decoder, kLater), c.events) << c.what;
    }
}

TEST(TerminalDecoder, SequencesSplitAcrossReadsDecodeTheSame) {
    for (const Case& c : cases()) {
        pc::TerminalDecoder decoder;
        std::vector<InputEvent> events;
        std::uint64_t now = kStart;
        for (char byte : c.bytes) {
            decoder.feed(std::string(1, byte), now);
            now += 1'000;
            while (auto event = decoder.next(now)) events.push_back(*event);
        }
        for (auto event : drain(decoder, now + pc::kEscTimeoutMicros)) events.push_back(event);
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST(TerminalDecoder, LoneEscWaitsForItsTimeOut) {
    pc::TerminalDecoder decoder;
    decoder.feed("\x1b", kStart);
    EXPECT_EQ(decoder.next(kStart + pc::kEscTimeoutMicros - 1), std::nullopt);
    EXPECT_EQ(decoder.deadline(), kStart + pc::kEscTimeoutMicros);
    EXPECT_EQ(decoder.next(kStart + pc::kEscTimeoutMicros), k(key::Esc));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(TerminalDecoder, EscThenLetterIsAltOnlyWithinTheTimeOut) {
    pc::TerminalDecoder quick;
    quick.feed("\x1b", kStart);
    quick.feed("x", kStart + pc::kEscTimeoutMicros - 1);
    EXPECT_EQ(drain(quick, kLater + 1), std::vector<InputEvent>{k(pc::altKey('x'))});

    pc::TerminalDecoder slow;
    slow.feed("\x1b", kStart);
    slow.feed("x", kStart + pc::kEscTimeoutMicros);
    EXPECT_EQ(drain(slow, kLater), (std::vector<InputEvent>{k(key::Esc), k(0x2D78)}));
}

TEST(TerminalDecoder, SequenceCutOffByTheTimeOutIsDropped) {
    pc::TerminalDecoder decoder;
    decoder.feed("\x1b[1", kStart);
    EXPECT_EQ(decoder.next(kLater), std::nullopt);
    decoder.feed("5~", kLater);  // too late to belong to it
    EXPECT_EQ(drain(decoder, kLater), (std::vector<InputEvent>{k(0x0635), k(0x297E)}));
}

TEST(TerminalDecoder, UmlautsAreCodePage437WithTheirKeys) {
    pc::TerminalDecoder decoder;
    decoder.feed("äöüÄÖÜßé", kStart);
    EXPECT_EQ(drain(decoder, kLater), (std::vector<InputEvent>{k(0x2884), k(0x2794), k(0x1A81), k(0x288E), k(0x2799),
                                                              k(0x1A9A), k(0x0CE1), k(0x0082)}));
}

}  // namespace

namespace {

// Typed letters become bytes of the screen's code page; one it has no form for is dropped.
TEST(TerminalDecoder, LettersAreBytesOfTheScreensCodePage) {
    pc::TerminalDecoder cyrillic(pc::CodePage::Cp866);
    cyrillic.feed("Жжä", kStart);
    const std::vector<InputEvent> events = drain(cyrillic, kLater);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(pc::keyChar(events[0].key), 0x86);
    EXPECT_EQ(pc::keyChar(events[1].key), 0xA6);
}

}  // namespace
