#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "dos/errors.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "support/rig.h"

namespace {

std::string separator() {
    std::string line = "├";
    for (int i = 0; i < 78; ++i) line += "─";
    return line + "┤";
}

struct ButtonText {
    int row;
    int col;
    std::string text;
};

}  // namespace

TEST(MainMenu, ShowsTheButtonsTheSeparatorsAndTheStatusLine) {
    rig::Rig r;
    r.prepareSecondStart();
    ASSERT_TRUE(r.run());  // waits in the key loop

    const ButtonText buttons[] = {
        {4, 6, "<F10> CD-ROM-Laufwerk = E:"},
        {4, 36, "<F9> Zielverzeichnis = C:\\CDARCHIV"},
        {7, 6, "<F8>  Archiviere neue CD  "},
        {7, 36, "<F7> Geladenes CD-Archiv = *LEER*     "},
        {11, 6, "<F5>  SUCHE - Alle Archive"},
        {11, 36, "<F4> Nur *LEER*-Archiv durchsuchen    "},
        {15, 6, "ENDE"},
        {15, 14, "<F3> kopiere *.ZIP"},
        {15, 36, "<F2> KOPIEREN" + std::string(27, ' ')},
    };
    for (const auto& b : buttons) EXPECT_EQ(r.textLike(b.row, b.col, b.text), b.text) << b.row << "," << b.col;
    // With the defaults the left buttons end in column 33; F2 spans columns 34 to 77.
    for (int row : {4, 7, 11, 15}) {
        EXPECT_EQ(r.text(row, 33, 1), "│") << row;
        EXPECT_EQ(r.text(row, 34, 1), "│") << row;
    }
    EXPECT_EQ(r.text(15, 77, 1), "│");
    EXPECT_EQ(r.text(15, 78, 1), " ");
    // Raised buttons on light grey: black text, bright white hot letters and top-left edge,
    // dark grey bottom-right edge.
    EXPECT_EQ(r.attr(4, 6), 0x7F);
    EXPECT_EQ(r.attr(4, 12), 0x70);
    EXPECT_EQ(r.attr(3, 4), 0x7F);
    EXPECT_EQ(r.attr(5, 33), 0x78);

    for (int row : {9, 13}) {
        EXPECT_EQ(r.text(row, 1, 80), separator()) << row;
        for (int col : {1, 40, 80}) EXPECT_EQ(r.attr(row, col), 0x75);
    }
    EXPECT_EQ(r.text(25, 1, 80), "   <F1> HILFE               <F6> ARCHIV LÖSCHEN                   <ESC> ENDE    ");
    EXPECT_EQ(r.attr(25, 1), 0x5F);

    // A second start: no guidance, the message area stays empty.
    EXPECT_TRUE(r.tones().empty());
    for (int row = 17; row <= 24; ++row) EXPECT_EQ(r.text(row, 2, 78), std::string(78, ' ')) << row;
}

TEST(MainMenu, ShowsTheValuesAsTheEntryReadsThem) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.file("cdrom.cfg"), "e:\r\n");           // nothing converts case
    rig::writeFile(r.file("ziel.cfg"), "D:\\ZIEL,ALT\r\n");  // item read: up to the comma
    rig::writeFile(r.file("aktuell.cfg"), "WIN 95  \r\n");    // every blank goes
    ASSERT_TRUE(r.run());
    const ButtonText buttons[] = {
        {4, 6, "<F10> CD-ROM-Laufwerk = e:"},
        {4, 36, "<F9> Zielverzeichnis = D:\\ZIEL"},
        {7, 36, "<F7> Geladenes CD-Archiv = WIN95     "},
        {11, 36, "<F4> Nur WIN95-Archiv durchsuchen    "},
    };
    for (const auto& b : buttons) EXPECT_EQ(r.textLike(b.row, b.col, b.text), b.text) << b.row << "," << b.col;
}

// aktuell.cfg can be edited by anyone: of a name no CD can have the buttons show only what
// a CD name may hold, and they keep their frames.
TEST(MainMenu, ShowsOfAForeignLoadedNameOnlyWhatACdNameMayHold) {
    const struct {
        const char* content;
        const char* shown;
    } cases[] = {{"../OUTSIDE\r\n", "OUTSIDE"}, {"^F^7ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n", "F7ABCDEF"}, {"../..\r\n", "*LEER*"}};
    for (const auto& c : cases) {
        rig::Rig r;
        r.prepareSecondStart();
        rig::writeFile(r.file("aktuell.cfg"), c.content);
        ASSERT_TRUE(r.run());
        const std::string f7 = std::string("<F7> Geladenes CD-Archiv = ") + c.shown + "     ";
        const std::string f4 = std::string("<F4> Nur ") + c.shown + "-Archiv durchsuchen    ";
        EXPECT_EQ(r.textLike(7, 36, f7), f7) << c.content;
        EXPECT_EQ(r.textLike(11, 36, f4), f4) << c.content;
        for (int row : {7, 11}) EXPECT_EQ(r.text(row, 78, 1), " ") << c.content;  // no button runs on
    }
}

// Nor is it read through a link: start-up refuses it and never shows what it points at.
TEST(MainMenu, ALoadedNameIsNeverReadThroughALink) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.root() / "secret", "GEHEIM\r\n");
    std::filesystem::remove(r.file("aktuell.cfg"));
    std::filesystem::create_symlink(r.root() / "secret", r.file("aktuell.cfg"));
    try {
        r.run();
        ADD_FAILURE() << "aktuell.cfg was read through a link";
    } catch (const dos::Error& refused) {
        EXPECT_EQ(refused.name(), "aktuell.cfg");
        EXPECT_EQ(refused.code(), ELOOP);
    }
    EXPECT_FALSE(r.find("GEHEIM"));
}

TEST(MainMenu, EscAndTheEndeButtonEndWithTheSweepAndAClearedScreen) {
    for (bool byMouse : {false, true}) {
        rig::Rig r;
        r.prepareSecondStart();
        if (byMouse) {
            r.click(2, 40);  // beside every button: nothing happens
            r.click(15, 6);
        } else {
            r.press(pc::key::Esc);
        }
        ASSERT_FALSE(r.run()) << byMouse;  // the program ended before the script did
        EXPECT_EQ(r.tones().size(), 20u) << byMouse;
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(r.text(row, 1, 80), std::string(80, ' ')) << row;
            EXPECT_EQ(r.attr(row, 1), 0x07);
            EXPECT_EQ(r.attr(row, 80), 0x07);
        }
    }
}
