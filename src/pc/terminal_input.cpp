#include "pc/terminal_input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/code_page.h"
#include "pc/text_screen.h"

namespace pc {

namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kLongestSequence = 64;  // anything longer is garbage, not a key

// A key and what Shift, Ctrl and Alt make of it on the PC keyboard.
struct ModifiedKey {
    std::uint16_t plain, shift, ctrl, alt;
};

constexpr std::array<ModifiedKey, 26> kModifiedKeys{{
    {key::F1, 0x5400, 0x5E00, 0x6800},   {key::F2, 0x5500, 0x5F00, 0x6900},
    {key::F3, 0x5600, 0x6000, 0x6A00},   {key::F4, 0x5700, 0x6100, 0x6B00},
    {key::F5, 0x5800, 0x6200, 0x6C00},   {key::F6, 0x5900, 0x6300, 0x6D00},
    {key::F7, 0x5A00, 0x6400, 0x6E00},   {key::F8, 0x5B00, 0x6500, 0x6F00},
    {key::F9, 0x5C00, 0x6600, 0x7000},   {key::F10, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00},    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F11, F12
    {key::Up, key::Up, 0x8D00, 0x9800},  {key::Down, key::Down, 0x9100, 0xA000},
    {key::Left, key::Left, 0x7300, 0x9B00}, {key::Right, key::Right, 0x7400, 0x9D00},
    {key::Home, key::Home, 0x7700, 0x9700}, {key::End, key::End, 0x7500, 0x9F00},
    {key::PgUp, key::PgUp, key::CtrlPgUp, 0x9900}, {key::PgDn, key::PgDn, key::CtrlPgDn, 0xA100},
    {key::Ins, key::Ins, 0x9200, 0xA200}, {key::Del, key::Del, 0x9300, 0xA300},
    {key::Tab, key::ShiftTab, 0x9400, 0xA500},  {key::Enter, key::Enter, 0x1C0A, 0xA600},
    {key::Esc, key::Esc, key::Esc, 0x0100}, {key::Backspace, key::Backspace, 0x0E7F, 0x0E00},
}};

enum Modifier { kShift = 1, kAlt = 2, kCtrl = 4 };

// The PC's code for a key with modifiers (xterm's bit mask: 1 Shift, 2 Alt, 4 Ctrl);
// Alt wins over Ctrl, Ctrl over Shift, as in the BIOS.
std::uint16_t withModifiers(std::uint16_t plain, int modifiers) {
    auto it = std::find_if(kModifiedKeys.begin(), kModifiedKeys.end(),
                           [plain](const ModifiedKey& k) { return k.plain == plain; });
    if (it == kModifiedKeys.end()) return plain;
    if (modifiers & kAlt) return it->alt;
    if (modifiers & kCtrl) return it->ctrl;
    if (modifiers & kShift) return it->shift;
    return plain;
}

struct Mapping {
    int code;  // a number before '~' or a final letter
    std::uint16_t key;
};

// CSI n ~ (xterm, VT220, rxvt, Linux console); rxvt ends with $ for Shift, ^ for Ctrl.
constexpr std::array<Mapping, 20> kTildeKeys{{
    {1, key::Home}, {2, key::Ins}, {3, key::Del}, {4, key::End}, {5, key::PgUp}, {6, key::PgDn},
    {7, key::Home}, {8, key::End}, {11, key::F1}, {12, key::F2}, {13, key::F3}, {14, key::F4},
    {15, key::F5}, {17, key::F6}, {18, key::F7}, {19, key::F8}, {20, key::F9}, {21, key::F10},
    {23, 0x8500}, {24, 0x8600},
}};

// CSI [1;m] letter: cursor keys, Home, End, F1-F4 with modifiers, Shift+Tab.
constexpr std::array<Mapping, 11> kCsiLetterKeys{{
    {'A', key::Up}, {'B', key::Down}, {'C', key::Right}, {'D', key::Left}, {'H', key::Home},
    {'F', key::End}, {'P', key::F1}, {'Q', key::F2}, {'R', key::F3}, {'S', key::F4}, {'Z', key::ShiftTab},
}};

// rxvt's Shift+cursor keys: CSI a..d.
constexpr std::array<Mapping, 4> kRxvtShiftArrows{{
    {'a', key::Up}, {'b', key::Down}, {'c', key::Right}, {'d', key::Left},
}};

// ESC O letter: application cursor keys, F1-F4, keypad Enter; rxvt's Ctrl+cursor keys.
constexpr std::array<Mapping, 15> kSs3Keys{{
    {'A', key::Up}, {'B', key::Down}, {'C', key::Right}, {'D', key::Left}, {'H', key::Home},
    {'F', key::End}, {'P', key::F1}, {'Q', key::F2}, {'R', key::F3}, {'S', key::F4},
    {'M', key::Enter}, {'a', 0x8D00}, {'b', 0x9100}, {'c', 0x7400}, {'d', 0x7300},
}};

// The Linux console's F1-F5: ESC [ [ A..E.
constexpr std::array<Mapping, 5> kLinuxFunctionKeys{{
    {'A', key::F1}, {'B', key::F2}, {'C', key::F3}, {'D', key::F4}, {'E', key::F5},
}};

template <std::size_t N>
std::optional<std::uint16_t> lookup(const std::array<Mapping, N>& table, int code) {
    for (const auto& m : table)
        if (m.code == code) return m.key;
    return std::nullopt;
}

bool isLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool isControl(char ch) { auto u = static_cast<unsigned char>(ch); return u < 0x20 || u == 0x7F; }

std::uint16_t altDigit(char digit) {
    // Alt+1 .. Alt+9 are 0x7800 .. 0x8000, Alt+0 is 0x8100.
    int index = digit == '0' ? 9 : digit - '1';
    return static_cast<std::uint16_t>((0x78 + index) << 8);
}

// The numbers of a CSI parameter string ("1;5"); an empty one is -1.
std::vector<int> parameters(std::string_view text) {
    std::vector<int> values{-1};
    for (char ch : text) {
        if (ch == ';') {
            values.push_back(-1);
        } else if (ch >= '0' && ch <= '9') {
            int& v = values.back();
            v = std::min((v < 0 ? 0 : v) * 10 + (ch - '0'), 100000);
        }
    }
    return values;
}

// The xterm modifier parameter (1 + mask) as a mask.
int modifierMask(const std::vector<int>& params) {
    return params.size() >= 2 && params[1] > 1 ? params[1] - 1 : 0;
}

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

TerminalDecoder::Step keyStep(std::size_t consumed, std::uint16_t code) {
    return {consumed, InputEvent::keyPress(code)};
}
TerminalDecoder::Step dropStep(std::size_t consumed) { return {consumed, std::nullopt}; }

TerminalDecoder::Step decodeUtf8(std::string_view bytes, CodePage codePage) {
    std::size_t length = utf8Length(static_cast<unsigned char>(bytes[0]));
    if (length == 0) return dropStep(1);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return dropStep(0);
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return dropStep(i);
    }
    const std::string typed = fromUtf8(bytes.substr(0, length), codePage);
    if (typed.size() != 1 || typed[0] == '?') return dropStep(length);  // no form in the code page
    return keyStep(length, charKey(static_cast<std::uint8_t>(typed[0])));
}

TerminalDecoder::Step decodeControl(char ch) {
    switch (ch) {
        case '\r': case '\n': return keyStep(1, key::Enter);
        case 0x7F: case 0x08: return keyStep(1, key::Backspace);
        case '\t': return keyStep(1, key::Tab);
        default: break;
    }
    if (ch >= 0x01 && ch <= 0x1A) return keyStep(1, charKey(static_cast<std::uint8_t>(ch)));  // Ctrl+letter
    return dropStep(1);
}

}  // namespace

void TerminalDecoder::feed(std::string_view bytes, std::uint64_t nowMicros) {
    if (bytes.empty()) return;
    expireIfStale(nowMicros);
    pending_.append(bytes);
    lastBytesAt_ = nowMicros;
    decodeComplete();
}

std::optional<InputEvent> TerminalDecoder::next(std::uint64_t nowMicros) {
    if (ready_.empty()) expireIfStale(nowMicros);
    if (ready_.empty()) return std::nullopt;
    InputEvent event = ready_.front();
    ready_.pop_front();
    return event;
}

std::optional<std::uint64_t> TerminalDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return lastBytesAt_ + kEscTimeoutMicros;
}

void TerminalDecoder::decodeComplete() {
    std::size_t pos = 0;
    while (pos < pending_.size()) {
        Step step = decodeOne(std::string_view(pending_).substr(pos));
        if (step.consumed == 0) break;
        if (step.event) ready_.push_back(*step.event);
        pos += step.consumed;
    }
    pending_.erase(0, pos);
    if (pending_.size() > kLongestSequence) pending_.clear();
}

// Nothing followed the start of a sequence in time: a lone Esc is the Esc key, Esc O is
// Alt+O, anything else cut off is dropped.
void TerminalDecoder::expireIfStale(std::uint64_t nowMicros) {
    if (pending_.empty() || nowMicros - lastBytesAt_ < kEscTimeoutMicros) return;
    if (pending_ == std::string(1, kEsc)) ready_.push_back(InputEvent::keyPress(key::Esc));
    if (pending_ == std::string{kEsc, 'O'}) ready_.push_back(InputEvent::keyPress(altKey('O')));
    pending_.clear();
}

TerminalDecoder::Step TerminalDecoder::decodeOne(std::string_view bytes) {
    char ch = bytes[0];
    if (ch == kEsc) return decodeEscape(bytes);
    if (isControl(ch)) return decodeControl(ch);
    if (static_cast<unsigned char>(ch) < 0x80) return keyStep(1, charKey(static_cast<std::uint8_t>(ch)));
    return decodeUtf8(bytes, codePage_);
}

TerminalDecoder::Step TerminalDecoder::decodeEscape(std::string_view bytes) {
    if (bytes.size() < 2) return dropStep(0);
    char second = bytes[1];
    if (second == '[') return decodeCsi(bytes);
    if (second == 'O') {
        if (bytes.size() < 3) return dropStep(0);
        if (isControl(bytes[2])) return keyStep(2, altKey('O'));
        if (auto code = lookup(kSs3Keys, bytes[2])) return keyStep(3, *code);
        return dropStep(3);
    }
    if (second == kEsc) return keyStep(1, key::Esc);  // Esc pressed twice
    if (isLetter(second)) return keyStep(2, altKey(second));
    if (second >= '0' && second <= '9') return keyStep(2, altDigit(second));
    if (isControl(second)) return keyStep(1, key::Esc);  // Esc, then e.g. Enter
    return dropStep(2);  // an Alt combination the PC has no code for
}

// ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E). rxvt ends
// some keys with '$', which is an intermediate byte elsewhere.
TerminalDecoder::Step TerminalDecoder::decodeCsi(std::string_view bytes) {
    if (bytes.size() < 3) return dropStep(0);
    if (bytes[2] == 'M') return decodeX10Mouse(bytes);
    if (bytes[2] == '[') {
        if (bytes.size() < 4) return dropStep(0);
        if (auto code = lookup(kLinuxFunctionKeys, bytes[3])) return keyStep(4, *code);
        return dropStep(isControl(bytes[3]) ? 3 : 4);
    }
    std::size_t pos = 2;
    auto inRange = [&](char lo, char hi) { return pos < bytes.size() && bytes[pos] >= lo && bytes[pos] <= hi; };
    while (inRange(0x30, 0x3F)) ++pos;
    std::size_t paramsEnd = pos;
    bool rxvtShift = pos < bytes.size() && bytes[pos] == '$';
    if (!rxvtShift)
        while (inRange(0x20, 0x2F)) ++pos;
    if (pos == bytes.size()) return dropStep(0);
    char final = bytes[pos];
    if (!rxvtShift && (final < 0x40 || final > 0x7E)) return dropStep(pos);  // broken off
    std::size_t consumed = pos + 1;
    std::string_view params = bytes.substr(2, paramsEnd - 2);
    if (paramsEnd != pos && !rxvtShift) return dropStep(consumed);  // intermediates: no key

    if (!params.empty() && params[0] == '<') {
        if (final != 'M' && final != 'm') return dropStep(consumed);
        std::vector<int> v = parameters(params.substr(1));
        if (v.size() != 3 || v[0] < 0 || v[1] < 1 || v[2] < 1) return dropStep(consumed);
        return {consumed, mouseReport(v[0], v[1], v[2], final == 'm')};
    }
    if (!params.empty() && (params[0] < '0' || params[0] > '9') && params[0] != ';') return dropStep(consumed);

    std::vector<int> v = parameters(params);
    int modifiers = modifierMask(v);
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        if (final == '^') modifiers |= kCtrl;
        if (final == '@') modifiers |= kCtrl | kShift;
        if (final == '$') modifiers |= kShift;
        if (auto code = lookup(kTildeKeys, v[0])) return keyStep(consumed, withModifiers(*code, modifiers));
        return dropStep(consumed);
    }
    if (auto code = lookup(kCsiLetterKeys, final)) return keyStep(consumed, withModifiers(*code, modifiers));
    if (auto code = lookup(kRxvtShiftArrows, final)) return keyStep(consumed, *code);
    return dropStep(consumed);
}

// ESC [ M b x y, each byte 32 more than its value.
TerminalDecoder::Step TerminalDecoder::decodeX10Mouse(std::string_view bytes) {
    if (bytes.size() < 6) return dropStep(0);
    auto value = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
    int code = value(3), col = value(4), row = value(5);
    if (code < 0 || col < 1 || row < 1) return dropStep(6);
    bool released = (code & 0x43) == 3;  // button 3 without motion or wheel: a release
    return {6, mouseReport(code, col, row, released)};
}

// The button code of both report forms: bits 0-1 the button (3 = none), 32 motion,
// 64 wheel; 4, 8 and 16 are Shift, Meta and Ctrl. Positions stay terminal positions: the
// console maps them onto the screen (screen_placement.h).
std::optional<InputEvent> TerminalDecoder::mouseReport(int code, int col, int row, bool released) {
    int button = code & 3;
    bool motion = (code & 32) != 0;
    if (code & 128) return std::nullopt;  // buttons 8 to 11
    if (code & 64) {
        if (released || button > 1) return std::nullopt;
        return InputEvent::mouseEvent(button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown, row, col);
    }
    if (released) return InputEvent::mouseEvent(MouseAction::Release, row, col, button == 3 ? heldButton_ : button);
    if (button == 3) return std::nullopt;  // motion with no button held
    if (motion) return InputEvent::mouseEvent(MouseAction::Drag, row, col, button);
    heldButton_ = button;
    return InputEvent::mouseEvent(MouseAction::Press, row, col, button);
}

}  // namespace pc
