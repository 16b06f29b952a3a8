/*
 * Runs the input field DBINP against key presses scripted in advance and compares what it leaves
 * behind. A table of cases drives one parameterised test of the variable, the ending key, the
 * screen and the cursor. Separate tests cover the field during editing, the insert mode that
 * outlives a field, and a click that ends one. The script is queued on the rig first, because the
 * field reads its keys from there while runUntilScriptEnds runs it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pc/input.h"
#include "support/rig.h"

namespace {

using pc::key::Backspace, pc::key::Del, pc::key::End, pc::key::Enter, pc::key::Esc, pc::key::F3, pc::key::Home,
    pc::key::Ins, pc::key::Left, pc::key::Right, pc::key::Tab;

// The cast to unsigned comes first so that a character above 0x7F is not sign-extended where char
// is signed.
std::uint16_t ch(char c) { return pc::charKey(static_cast<std::uint8_t>(c)); }

// The result is compared with both the variable and the screen text, so it has to be written with
// its trailing blanks up to the width.
struct FieldCase {
    const char* name;
    std::string start;
    int width;
    std::vector<std::uint16_t> keys;
    std::string result;
    std::uint16_t endKey;
};

// GoogleTest finds this by argument-dependent lookup and names the case in a failure message
// instead of dumping its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint16_t> typed(std::string_view text, std::vector<std::uint16_t> then = {}) {
    std::vector<std::uint16_t> keys;
    for (char c : text) keys.push_back(ch(c));
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

class InputField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(InputField, EditsAndEnds) {
    const FieldCase& c = GetParam();
    rig::Rig r;
    for (std::uint16_t key : c.keys) r.press(key);
    r.press(ch('#'));  // must stay unread: the field has ended before
    // A copy, because the parameter is const and the field writes its result back.
    std::string variable = c.start;
    EXPECT_FALSE(r.runUntilScriptEnds([&] { r.tk().DBINP(20, 46, variable, c.width); }));
    EXPECT_EQ(variable, c.result);
    EXPECT_EQ(r.tk().LASTKEYX(), c.endKey);
    EXPECT_EQ(r.tk().screen().text(20, 46, c.width), c.result);
    EXPECT_FALSE(r.tk().screen().cursorVisible());
}

// A start value is kept only when it fills the width: "abc" in a field of 8 begins empty. Typing
// into the last position ends the field with that character as the key, so "e:" in width 2 needs
// no Enter. Leading blanks are dropped after that: " gi" fills width 3 and comes back as "gi ".
// Esc keeps the text typed so far.
INSTANTIATE_TEST_SUITE_P(
    Dbinp, InputField,
    ::testing::Values(
        FieldCase{"enter", "", 8, typed("pegasus", {Enter}), "pegasus ", Enter},
        FieldCase{"escape", "", 8, typed("peg", {Esc}), "peg     ", Esc},
        FieldCase{"other_key", "", 3, typed("ab", {F3}), "ab ", F3},
        FieldCase{"tab", "", 3, typed("ab", {Tab}), "ab ", Tab},
        FieldCase{"typing_the_last_position", "", 2, typed("e:"), "e:", ch(':')},
        FieldCase{"starts_with_a_variable_of_the_width", "E:", 2, {Enter}, "E:", Enter},
        FieldCase{"starts_empty_otherwise", "abc", 8, {Enter}, "        ", Enter},
        FieldCase{"escape_on_an_empty_field", "", 2, {Esc}, "  ", Esc},
        FieldCase{"backspace", "", 5, typed("abc", {Backspace, ch('d'), Enter}), "abd  ", Enter},
        FieldCase{"backspace_at_the_start", "", 3, {Backspace, ch('a'), Enter}, "a  ", Enter},
        FieldCase{"home_and_del", "hello", 5, {Home, Del, Enter}, "ello ", Enter},
        FieldCase{"a_character_first_replaces_the_entry_shown", "ZIP", 3, typed("gif"), "gif", ch('f')},
        FieldCase{"an_editing_key_first_keeps_it", "ZIP", 3, {Del, ch('A'), Enter}, "AIP", Enter},
        FieldCase{"left_inserts", "", 6, typed("ac", {Left, ch('b'), Enter}), "abc   ", Enter},
        FieldCase{"ins_overwrites", "", 6, typed("abc", {Home, Ins, ch('x'), Enter}), "xbc   ", Enter},
        FieldCase{"end_goes_behind_the_text", "ab    ", 6, {End, ch('c'), Enter}, "abc   ", Enter},
        FieldCase{"right_stops_at_the_last_position", "", 3, {Right, Right, Right, ch('z')}, "z  ", ch('z')},
        FieldCase{"a_full_field_refuses_inserts", "abc", 3, {Home, Right, ch('x'), Enter}, "abc", Enter},
        FieldCase{"leading_blanks_go", "", 3, typed(" gi"), "gi ", ch('i')},
        FieldCase{"inner_blanks_stay", "", 8, typed("my cd", {Enter}), "my cd   ", Enter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputField, ShowsTheFieldInItsColourWithTheCursorWhileEditing) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    r.type("ab");
    // The probe is queued between the letters and Enter, so it sees the field still open, with the
    // cursor at 43 + 2 = 45.
    r.at([&](const pc::TextScreen& shown) {
        EXPECT_EQ(shown.text(22, 43, 8), "ab      ");
        EXPECT_EQ(shown.attr(22, 43), 0x20);
        EXPECT_EQ(shown.attr(22, 50), 0x20);
        // The field covers columns 43 to 50; this is the first cell past it and keeps its old
        // colour.
        EXPECT_EQ(shown.attr(22, 51), 0x07);
        EXPECT_TRUE(shown.cursorVisible());
        EXPECT_EQ(shown.cursorRow(), 22);
        EXPECT_EQ(shown.cursorCol(), 45);
    });
    r.press(Enter);
    std::string name;
    r.runUntilScriptEnds([&] { tk.DBINP(22, 43, name, 8); });
    EXPECT_EQ(name, "ab      ");
    EXPECT_TRUE(r.console().used());
}

// The first field gets Ins and Enter, the second Home, x and Enter. Were insert mode on again in
// the second, the full field would refuse the x and stay "abc".
TEST(InputField, InsertModeStaysToggledForTheNextField) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    std::string first = "abc", second = "abc";
    r.press(Ins);
    r.press(Enter);
    r.press(Home);
    r.press(ch('x'));
    r.press(Enter);
    r.runUntilScriptEnds([&] {
        tk.DBINP(1, 1, first, 3);
        tk.DBINP(2, 1, second, 3);
    });
    EXPECT_FALSE(tk.insertMode());
    EXPECT_EQ(second, "xbc");
}

TEST(InputField, AClickOnAButtonEndsTheFieldWithItsKey) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.MBOX2(3, 4, "^<^F^9^>", pc::key::F9);
    r.type("c:");
    // The button's corner is at 3, 4 and its text starts one row down and two columns right, which
    // is where this click lands.
    r.click(4, 6);
    std::string target;
    r.runUntilScriptEnds([&] { tk.DBINP(20, 46, target, 17); });
    EXPECT_EQ(target, "c:               ");
    EXPECT_EQ(tk.LASTKEYX(), pc::key::F9);
}

}  // namespace
