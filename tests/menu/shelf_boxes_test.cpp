// The main menu on a shelf: the open box on row 2, PgDn and PgUp to the next and the
// previous box, a new box after a full last one only.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dos/directory_lock.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"
#include "pc/input.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

void fillBox(const fs::path& box, int archives) {
    fs::create_directories(box);
    for (int slot = 1; slot <= archives; ++slot) rig::writeFile(box / ("!" + std::to_string(slot)), "CD" + std::to_string(slot) + "      \r\n");
}

struct OnShelf {
    rig::Rig r;
    fs::path shelf = r.root() / "shelf";

    // Runs the menu on box `label` with one key; the box it asks for next.
    std::optional<fs::path> press(const std::string& label, std::uint16_t key) {
        r.restart();
        r.programm().dir = shelf / label;
        r.programm().shelf = shelf;
        r.press(key);
        std::optional<fs::path> next;
        r.runUntilScriptEnds([&] { next = menu::runProgram(r.programm()); });
        return next;
    }
};

TEST(ShelfBoxes, TheOpenBoxIsShownAndPgDnPgUpChangeIt) {
    OnShelf s;
    fillBox(s.shelf / "01", 8);
    fillBox(s.shelf / "02", 3);
    fillBox(s.shelf / "03", 1);

    EXPECT_EQ(s.press("02", pc::key::PgDn), s.shelf / "03");
    EXPECT_EQ(s.r.text(2, 66, 14), "Kiste 02 von 3");
    EXPECT_EQ(s.r.attr(2, 66), 0x75);
    EXPECT_EQ(s.r.text(2, 2, 64), std::string(64, ' '));
    EXPECT_EQ(s.press("02", pc::key::PgUp), s.shelf / "01");
    // Neither before the first box nor after a last one with room.
    EXPECT_EQ(s.press("01", pc::key::PgUp), std::nullopt);
    EXPECT_EQ(s.press("03", pc::key::PgDn), std::nullopt);
    EXPECT_FALSE(fs::exists(s.shelf / "04"));
}

TEST(ShelfBoxes, AfterAFullLastBoxANewOneIsMade) {
    OnShelf s;
    fillBox(s.shelf / "01", 8);

    EXPECT_EQ(s.press("01", pc::key::PgDn), s.shelf / "02");
    EXPECT_TRUE(fs::is_directory(s.shelf / "02"));
}

TEST(ShelfBoxes, ABoxInUseIsToldAndNotOpened) {
    OnShelf s;
    fillBox(s.shelf / "01", 1);
    fillBox(s.shelf / "02", 1);
    const dos::DirectoryLock otherRun(s.shelf / "02");

    EXPECT_EQ(s.press("01", pc::key::PgDn), std::nullopt);
    EXPECT_TRUE(s.r.find("Kiste 02 ist in Gebrauch:")) << s.r.text(12, 1, 80);
}

TEST(ShelfBoxes, OffAShelfNothingShowsAndPgDnDoesNothing) {
    rig::Rig r;
    r.prepareSecondStart();
    r.press(pc::key::PgDn);
    std::optional<fs::path> next;
    r.runUntilScriptEnds([&] { next = menu::runProgram(r.programm()); });
    EXPECT_EQ(next, std::nullopt);
    EXPECT_EQ(r.text(2, 2, 78), std::string(78, ' '));
}

}  // namespace
