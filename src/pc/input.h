#pragma once
// Input events as the PC delivers them: a key with its full keyboard code (scan code * 256
// + character code, 0 for function and Alt keys) or a mouse event at a screen cell.

#include <cstdint>

namespace pc {

namespace key {
inline constexpr std::uint16_t Esc = 0x011B;
inline constexpr std::uint16_t Enter = 0x1C0D;
inline constexpr std::uint16_t Backspace = 0x0E08;
inline constexpr std::uint16_t Tab = 0x0F09;
inline constexpr std::uint16_t ShiftTab = 0x0F00;
inline constexpr std::uint16_t F1 = 0x3B00;
inline constexpr std::uint16_t F2 = 0x3C00;
inline constexpr std::uint16_t F3 = 0x3D00;
inline constexpr std::uint16_t F4 = 0x3E00;
inline constexpr std::uint16_t F5 = 0x3F00;
inline constexpr std::uint16_t F6 = 0x4000;
inline constexpr std::uint16_t F7 = 0x4100;
inline constexpr std::uint16_t F8 = 0x4200;
inline constexpr std::uint16_t F9 = 0x4300;
inline constexpr std::uint16_t F10 = 0x4400;
inline constexpr std::uint16_t Up = 0x4800;
inline constexpr std::uint16_t Down = 0x5000;
inline constexpr std::uint16_t Left = 0x4B00;
inline constexpr std::uint16_t Right = 0x4D00;
inline constexpr std::uint16_t Home = 0x4700;
inline constexpr std::uint16_t End = 0x4F00;
inline constexpr std::uint16_t PgUp = 0x4900;
inline constexpr std::uint16_t PgDn = 0x5100;
inline constexpr std::uint16_t CtrlPgUp = 0x8400;
inline constexpr std::uint16_t CtrlPgDn = 0x7600;
inline constexpr std::uint16_t Ins = 0x5200;
inline constexpr std::uint16_t Del = 0x5300;
}  // namespace key

// Alt + letter ('A'..'Z' or 'a'..'z'): its scan code * 256 (Alt+A 0x1E00, Alt+X 0x2D00).
std::uint16_t altKey(char letter);
// A typed code page 437 character with the scan code of its key ('a' 0x1E61, 'A' 0x1E41,
// '1' 0x0231); characters without a key of their own get scan code 0.
std::uint16_t charKey(std::uint8_t ch);
// The character part of a key code (0 for function and Alt keys).
inline std::uint8_t keyChar(std::uint16_t code) { return static_cast<std::uint8_t>(code & 0xFF); }

enum class MouseAction { Press, Release, Drag, WheelUp, WheelDown };

struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int row = 1;     // screen row 1..25
    int col = 1;     // screen column 1..80
    int button = 0;  // 0 left, 1 middle, 2 right
    bool operator==(const MouseEvent&) const = default;
};

struct InputEvent {
    enum class Kind { Key, Mouse };
    Kind kind = Kind::Key;
    std::uint16_t key = 0;  // for Kind::Key
    MouseEvent mouse{};     // for Kind::Mouse

    static InputEvent keyPress(std::uint16_t code) { return InputEvent{Kind::Key, code, {}}; }
    static InputEvent mouseEvent(MouseAction action, int row, int col, int button = 0) {
        return InputEvent{Kind::Mouse, 0, MouseEvent{action, row, col, button}};
    }
    bool isKey() const { return kind == Kind::Key; }
    bool isMouse() const { return kind == Kind::Mouse; }
    bool operator==(const InputEvent&) const = default;
};

}  // namespace pc
