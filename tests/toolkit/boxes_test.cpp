/*
 * Checks the notice box ERRCTRL and the question box MSGCTRL: how they look, what closes them,
 * which number an answer gives, and that the screen beneath comes back. Both calls block until
 * they are answered, so each test queues its keys, clicks and checkpoints first and makes the call
 * last. A checkpoint runs when the program next waits and reads the box as drawn. Where the result
 * of runUntilScriptEnds is checked, false means that the box closed by itself and true that it was
 * still waiting when the script ran out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "pc/input.h"
#include "support/rig.h"

namespace {

struct Spot {
    int row, col;
};

// Takes UTF-8, so the code page 437 bytes that the boxes are given (such as \x94) do not belong in
// the text searched for.
std::optional<Spot> find(const pc::TextScreen& s, std::string_view ascii) {
    const auto at = rig::findText(s, ascii);
    if (!at) return std::nullopt;
    return Spot{at->first, at->second};
}

// The step through uint8_t keeps a character above 0x7F from being sign-extended where char is
// signed.
std::uint16_t ch(char c) { return pc::charKey(static_cast<std::uint8_t>(c)); }

// A menu-like screen under the boxes, so that restoring it shows.
void frame(toolkit::Toolkit& tk) {
    tk.WFILLSCREEN(0x17);
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);
    tk.PRINTF(12, 10, "under the box", 0x74);
}

TEST(Errctrl, CentredBoxTitledByTheSettingWithTwoCentredLinesAndAnOkButton) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    frame(tk);
    // A copy, not a reference: the comparison after the call needs the screen as it was before the
    // box.
    const pc::TextScreen before = tk.screen();
    tk.settings.DIAERRTITLE = "WICHTIGER HINWEIS";
    r.at([&](const pc::TextScreen& s) {
        // 56 characters of the longer line + 6: columns 10 to 71, rows 9 to 17.
        EXPECT_EQ(s.cell(9, 10).ch, 0xC9);
        EXPECT_EQ(s.cell(17, 71).ch, 0xBC);
        EXPECT_EQ(s.text(9, 31, 19), "\xCDWICHTIGER HINWEIS\xCD");  // shown as set
        EXPECT_EQ(s.attr(9, 32), 0x4E);
        EXPECT_EQ(s.text(11, 13, 56), "Da Sie noch keinen CD-Katalog erstellt haben, so sollten");
        // The shorter line is centred within the longer one: (56 - 35) / 2 is 10 rounded down, and
        // 13 + 10 gives column 23.
        EXPECT_EQ(s.text(12, 23, 35), "Sie nun den Menuepunkt <F4> waehlen");
        EXPECT_EQ(s.attr(11, 13), 0x4F);
        EXPECT_TRUE(find(s, "  Ok  ").has_value());
        EXPECT_EQ(s.attr(10, 72), 0x08);  // the shadow
        EXPECT_FALSE(s.cursorVisible());
    });
    r.press(pc::key::Enter);
    EXPECT_FALSE(r.runUntilScriptEnds([&] {
        tk.ERRCTRL("Da Sie noch keinen CD-Katalog erstellt haben, so sollten", "Sie nun den Menuepunkt <F4> waehlen");
    }));
    EXPECT_EQ(tk.screen(), before);
    EXPECT_EQ(tk.windowCount(), 1);
}

struct CloseCase {
    const char* name;
    std::function<void(rig::Rig&, Spot ok)> act;
};
// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// object's raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class ErrctrlCloses : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ErrctrlCloses, OnEnterEscOrAClickOnItsButton) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    frame(tk);
    const pc::TextScreen before = tk.screen();
    bool openAfterTheIgnored = false;
    r.at([&](const pc::TextScreen& s) {
        const auto ok = find(s, "  Ok  ");
        // A failed ASSERT leaves only this lambda. Nothing more is then queued, the script runs
        // out, and the EXPECT_FALSE on the run fails instead of the test hanging.
        ASSERT_TRUE(ok.has_value());
        for (char typed : {'a', 'o', 'O'}) r.press(ch(typed));  // ignored, the hot letter too: typed ahead
        r.click(ok->row - 1, ok->col - 8);  // beside the button: ignored
        // Appended behind the ignored input, so it runs only after the box has consumed all of
        // that. The spot is captured by value because the outer lambda has returned by then.
        r.at([&r, ok, &openAfterTheIgnored](const pc::TextScreen& still) {
            openAfterTheIgnored = find(still, "  Ok  ").has_value();
            GetParam().act(r, *ok);
        });
    });
    EXPECT_FALSE(r.runUntilScriptEnds([&] { tk.ERRCTRL("Laufwerk E:", "ist nicht bereit!"); }));
    EXPECT_TRUE(openAfterTheIgnored);
    EXPECT_EQ(tk.screen(), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ErrctrlCloses,
                         ::testing::Values(CloseCase{"enter", [](rig::Rig& r, Spot) { r.press(pc::key::Enter); }},
                                           CloseCase{"escape", [](rig::Rig& r, Spot) { r.press(pc::key::Esc); }},
                                           CloseCase{"click", [](rig::Rig& r, Spot ok) { r.click(ok.row, ok.col + 2); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ja answers 1, Nein 2, Abbruch and Esc 0. A case gives either keys or a button to click; the
// click needs a checkpoint because its place is known only once the box is drawn.
struct AnswerCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    const char* clickOn;  // a button's text, or null
    int answer;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class MsgctrlAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MsgctrlAnswers, ByLetterFocusOrClick) {
    const AnswerCase& c = GetParam();
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    frame(tk);
    const pc::TextScreen before = tk.screen();
    for (std::uint16_t key : c.keys) r.press(key);
    if (c.clickOn) {
        r.at([&r, &c](const pc::TextScreen& s) {
            const auto spot = find(s, c.clickOn);
            ASSERT_TRUE(spot.has_value());
            // The row below the text still belongs to the button, so this also checks that the
            // live area is more than the text itself.
            r.click(spot->row + 1, spot->col);
        });
    }
    // No button answers -1, so a box that never returned cannot pass for an answer.
    int answer = -1;
    EXPECT_FALSE(r.runUntilScriptEnds([&] { answer = tk.MSGCTRL(" Archiv l\x94schen ", "Solle eines der Archive", "gel\x94scht werden?"); }));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(tk.screen(), before);
}

// The choice starts on Ja and moves in a ring: Right twice goes past Nein to Abbruch (0), and Left
// from Ja wraps round to Abbruch as well.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MsgctrlAnswers,
    ::testing::Values(AnswerCase{"j", {ch('j')}, nullptr, 1}, AnswerCase{"N", {ch('N')}, nullptr, 2},
                      AnswerCase{"a", {ch('a')}, nullptr, 0}, AnswerCase{"escape", {pc::key::Esc}, nullptr, 0},
                      AnswerCase{"enter_on_ja", {pc::key::Enter}, nullptr, 1},
                      AnswerCase{"tab_enter", {pc::key::Tab, pc::key::Enter}, nullptr, 2},
                      AnswerCase{"right_right_enter", {pc::key::Right, pc::key::Right, pc::key::Enter}, nullptr, 0},
                      AnswerCase{"left_wraps_to_abbruch", {pc::key::Left, pc::key::Enter}, nullptr, 0},
                      AnswerCase{"other_keys_are_ignored", {ch('x'), pc::key::F2, ch('n')}, nullptr, 2},
                      AnswerCase{"click_ja", {}, "Ja", 1}, AnswerCase{"click_nein", {}, "Nein", 2},
                      AnswerCase{"click_abbruch", {}, "Abbruch", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Msgctrl, TitleLinesAndTheChosenButtonShow) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    frame(tk);
    // Moves the choice from Ja to Nein before the checkpoint, so that the colours of a chosen and
    // an unchosen button can be compared in one picture.
    r.press(pc::key::Tab);
    r.at([&](const pc::TextScreen& s) {
        const auto title = find(s, " Archiv-Erstellung ");
        ASSERT_TRUE(title.has_value());
        EXPECT_EQ(s.cell(title->row, title->col - 1).ch, 0xCD);
        EXPECT_TRUE(find(s, "Maximal sind 8 Archive m").has_value());
        const auto ja = find(s, "Ja");
        const auto nein = find(s, "Nein");
        ASSERT_TRUE(ja && nein);
        EXPECT_EQ(ja->row, nein->row);
        EXPECT_EQ(s.attr(nein->row, nein->col), 0x2E);     // chosen: hot letter
        EXPECT_EQ(s.attr(nein->row, nein->col + 1), 0x20);  // chosen: face
        EXPECT_EQ(s.attr(ja->row, ja->col), 0x1E);          // the others on the box colour
        EXPECT_EQ(s.attr(ja->row, ja->col + 1), 0x17);
    });
    r.press(pc::key::Esc);
    r.runUntilScriptEnds([&] { tk.MSGCTRL(" Archiv-Erstellung ", "Maximal sind 8 Archive m\x94glich!", "Ein Archiv l\x94schen?"); });
}

}  // namespace
