// The input field: a fixed-width line editor over a blank-padded buffer.
#include <algorithm>

#include "pc/input.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

bool printable(std::uint16_t key) {
    const std::uint8_t ch = pc::keyChar(key);
    return ch >= 0x20 && ch != 0x7F;
}

// The buffer always holds exactly `width` characters; `pos` is the cursor, 0 .. width-1.
class Field {
public:
    Field(std::string text, int width) : text_(std::move(text)), width_(width) { text_.resize(static_cast<std::size_t>(width_), ' '); }

    const std::string& text() const { return text_; }
    int pos() const { return pos_; }

    // Types a character; false when the field refuses it (insert mode with the field full).
    bool type(char ch, bool insert) {
        if (insert) {
            if (pos_ < width_ - 1 && text_.back() != ' ') return false;
            text_.insert(text_.begin() + pos_, ch);
            text_.pop_back();
        } else {
            text_[static_cast<std::size_t>(pos_)] = ch;
        }
        ++pos_;
        return true;
    }
    void backspace() {
        if (pos_ == 0) return;
        --pos_;
        erase();
    }
    void erase() {
        text_.erase(text_.begin() + pos_);
        text_.push_back(' ');
    }
    void left() { pos_ = std::max(pos_ - 1, 0); }
    void right() { pos_ = std::min(pos_ + 1, width_ - 1); }
    void home() { pos_ = 0; }
    void end() {
        const auto last = text_.find_last_not_of(' ');
        pos_ = last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, width_ - 1);
    }
    // Left-aligned and blank-padded to the width.
    std::string result() const {
        const auto first = text_.find_first_not_of(' ');
        std::string out = first == std::string::npos ? std::string() : text_.substr(first);
        out.resize(static_cast<std::size_t>(width_), ' ');
        return out;
    }

private:
    std::string text_;
    int width_;
    int pos_ = 0;
};

}  // namespace

void Toolkit::DBINP(int row, int col, std::string& variable, int width) {
    if (width <= 0) return;
    Field field(static_cast<int>(variable.size()) == width ? variable : std::string(), width);
    const std::uint8_t attr = settings.DBINPATTR;
    screen().showCursor(true);
    for (bool firstKey = true;; firstKey = false) {
        PRINTF(row, col, field.text(), attr);
        screen().setCursor(row, col + field.pos());
        const std::uint16_t key = MKINP();
        if (printable(key)) {
            // A character typed first replaces the entry shown; an editing key keeps it.
            if (firstKey && settings.STDINPDEL != 0) field = Field(std::string(), width);
            const bool atLast = field.pos() == width - 1;
            if (field.type(static_cast<char>(pc::keyChar(key)), input_.insertMode) && atLast) break;
            continue;
        }
        if (key == pc::key::Backspace) field.backspace();
        else if (key == pc::key::Del) field.erase();
        else if (key == pc::key::Left) field.left();
        else if (key == pc::key::Right) field.right();
        else if (key == pc::key::Home) field.home();
        else if (key == pc::key::End) field.end();
        else if (key == pc::key::Ins) input_.insertMode = !input_.insertMode;
        else break;
    }
    variable = field.result();
    PRINTF(row, col, variable, attr);
    screen().showCursor(false);
}

}  // namespace toolkit
