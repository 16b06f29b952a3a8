/*
 * Checks the help window that HELP opens on a help file: layout and colours, following references
 * by key and click, going back, scrolling, fields filled in by the caller, and the notice when the
 * file cannot be read. Most tests write a small help file into the rig's program directory, queue
 * keys and checkpoints, and then call HELP, which blocks until Esc. The HelpText tests use the
 * program's real help file instead, once parsed directly and once through the running main menu.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <sstream>

#include "pc/input.h"
#include "support/rig.h"
#include "toolkit/help_file.h"

namespace {

// The help window: rows 2 to 23, columns 2 to 79; the topic title on row 3, the text from
// row 4, column 5, 72 columns wide and 17 rows high.
constexpr int kTitleRow = 3, kTextRow = 4, kTextCol = 5, kTextRows = 17;

std::string helpFile(int extraLines) {
    std::vector<std::string> lines = {"; a comment", "@@ Inhalt", "Siehe [[Das erste Mal]].", "@@ Das erste Mal",
                                      "", "Erst [[F10]], dann [[mehr|Zweites]].", "Zeile 2"};
    for (int i = 3; i <= extraLines; ++i) lines.push_back("Zeile " + std::to_string(i));
    lines.insert(lines.end(), {"", "@@ Zweites", "Das zweite Thema.", "@@ F10", "Laufwerk"});
    return rig::crlf(lines);
}

void menuScreen(toolkit::Toolkit& tk) {
    tk.WFILLSCREEN(0x17);
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);
    tk.settings.HELPTITLE = " RT-HILFE ";
}

TEST(Help, OpensAtTheTopicWithTitleTextAndChosenReferenceAndEscRestores) {
    rig::Rig r;
    rig::writeFile(r.file("rt.pth"), helpFile(30));
    toolkit::Toolkit& tk = r.tk();
    menuScreen(tk);
    tk.SETHELPPALETTE(3);
    // Copied after the palette is set and before the window opens, so the comparison covers just
    // what HELP drew.
    const pc::TextScreen before = tk.screen();
    r.at([&](const pc::TextScreen& s) {
        EXPECT_EQ(s.text(2, 36, 10), " RT-HILFE ");  // centred in the top frame line
        EXPECT_EQ(s.attr(2, 36), 0x7E);
        EXPECT_EQ(s.cell(2, 2).ch, 0xC9);
        // Titles are centred in the 76 columns inside the frame: (76 - 13) / 2 is 31 rounded down,
        // and 3 + 31 gives column 34.
        EXPECT_EQ(rig::screenText(s, kTitleRow, 34, 13), "Das erste Mal");
        EXPECT_EQ(s.attr(kTitleRow, 34), 0x3F);
        EXPECT_EQ(s.text(kTextRow, kTextCol, 24), "Erst F10, dann mehr.    ");
        EXPECT_EQ(s.attr(kTextRow, kTextCol), 0x30);
        // "Erst " takes five cells, so F10 starts at offset 5; ", dann " puts "mehr" at offset 15.
        // The brackets and the hidden target take no cells.
        EXPECT_EQ(s.attr(kTextRow, kTextCol + 5), 0x1F);   // F10: the chosen reference
        EXPECT_EQ(s.attr(kTextRow, kTextCol + 15), 0x3E);  // mehr: another reference
        EXPECT_EQ(s.text(kTextRow + 1, kTextCol, 7), "Zeile 2");
        // The scroll marks replace the right frame line. With 30 lines and 17 rows there is more
        // below, but nothing above the first line.
        EXPECT_EQ(s.cell(kTextRow + kTextRows - 1, 79).ch, 0x1F);  // more below
        EXPECT_EQ(s.cell(kTextRow, 79).ch, 0xBA);                  // nothing above
        EXPECT_FALSE(s.cursorVisible());
    });
    r.press(pc::key::Esc);
    EXPECT_FALSE(r.runUntilScriptEnds([&] { tk.HELP(r.file("rt.pth"), "Das erste Mal"); }));
    EXPECT_EQ(tk.screen(), before);
}

TEST(Help, FollowsReferencesByKeyAndClickAndGoesBack) {
    rig::Rig r;
    rig::writeFile(r.file("rt.pth"), helpFile(5));
    toolkit::Toolkit& tk = r.tk();
    menuScreen(tk);
    std::vector<std::string> titles;
    // Records the title row inside the frame at each stop; the titles are compared after the run,
    // once their number is known to be right.
    const auto title = [&](const pc::TextScreen& s) { titles.push_back(s.text(kTitleRow, 3, 76)); };
    r.press(pc::key::Tab);  // from F10 on to mehr
    r.press(pc::key::Enter);
    r.at(title);
    r.press(pc::key::Backspace);
    r.at(title);
    r.click(kTextRow, kTextCol + 5);  // F10
    r.at(title);
    r.press(pc::key::F1);
    r.at(title);
    r.press(pc::key::Enter);  // the contents' one reference
    r.at(title);
    r.press(pc::key::Esc);
    // The topic is found whatever the case of its letters. Tab and Enter leading to "Zweites"
    // shows that this topic was opened and not the contents.
    r.runUntilScriptEnds([&] { tk.HELP(r.file("rt.pth"), "das ERSTE mal"); });
    ASSERT_EQ(titles.size(), 5u);
    // The blanks expected before a title: for "Zweites" (76 - 7) / 2, which is 34 rounded down.
    const auto centred = [](std::string t) { return std::string((76 - t.size()) / 2, ' ') + t; };
    // Only trailing blanks are cut, so the centring is still compared. On an all-blank row npos +
    // 1 wraps to 0, which gives an empty string and a plain mismatch.
    EXPECT_EQ(titles[0].substr(0, titles[0].find_last_not_of(' ') + 1), centred("Zweites"));
    EXPECT_EQ(titles[1].substr(0, titles[1].find_last_not_of(' ') + 1), centred("Das erste Mal"));
    EXPECT_EQ(titles[2].substr(0, titles[2].find_last_not_of(' ') + 1), centred("F10"));
    EXPECT_EQ(titles[3].substr(0, titles[3].find_last_not_of(' ') + 1), centred("Inhalt"));
    EXPECT_EQ(titles[4].substr(0, titles[4].find_last_not_of(' ') + 1), centred("Das erste Mal"));
}

TEST(Help, ScrollsByLineAndPage) {
    rig::Rig r;
    rig::writeFile(r.file("rt.pth"), helpFile(40));
    toolkit::Toolkit& tk = r.tk();
    menuScreen(tk);
    std::vector<std::string> firstRows;
    const auto first = [&](const pc::TextScreen& s) { firstRows.push_back(s.text(kTextRow, kTextCol, 8)); };
    r.press(pc::key::PgDn);
    r.at(first);
    r.press(pc::key::Up);
    r.at(first);
    r.mouse(pc::MouseAction::WheelDown, 10, 10);
    r.at(first);
    r.press(pc::key::End);
    // End puts the last line on the bottom row: with 40 lines the top one is 40 - 17 + 1 = 24. The
    // upper mark now shows and the lower one gives way to the frame.
    r.at([&](const pc::TextScreen& s) {
        first(s);
        EXPECT_EQ(s.text(kTextRow + kTextRows - 1, kTextCol, 8), "Zeile 40");
        EXPECT_EQ(s.cell(kTextRow, 79).ch, 0x1E);
        EXPECT_EQ(s.cell(kTextRow + kTextRows - 1, 79).ch, 0xBA);
    });
    r.press(pc::key::Home);
    r.at(first);
    r.press(pc::key::Esc);
    r.runUntilScriptEnds([&] { tk.HELP(r.file("rt.pth"), "Das erste Mal"); });
    EXPECT_EQ(firstRows, (std::vector<std::string>{"Zeile 18", "Zeile 17", "Zeile 18", "Zeile 24", "Erst F10"}));
}

// Far down a topic with thousands of references, a click still follows the reference it
// lands on (a key code per reference ran out after 4,096 of them).
TEST(Help, AClickFollowsAReferenceFarDownALongTopic) {
    rig::Rig r;
    std::vector<std::string> lines = {"@@ Viele"};
    for (int i = 0; i < 4390; ++i) lines.push_back("[[Verweis " + std::to_string(i) + "|Ziel]]");
    lines.insert(lines.end(), {"@@ Ziel", "Angekommen."});
    rig::writeFile(r.file("rt.pth"), rig::crlf(lines));
    toolkit::Toolkit& tk = r.tk();
    menuScreen(tk);
    r.press(pc::key::End);  // lines 4373 to 4389 shown
    // The references count from 0, so End leaves 4390 - 17 = 4373 on the top row and 4379 six rows
    // below. Checking the text first makes sure the click lands on the reference meant.
    r.at([&](const pc::TextScreen& s) { EXPECT_EQ(s.text(kTextRow + 6, kTextCol, 12), "Verweis 4379"); });
    r.click(kTextRow + 6, kTextCol + 2);
    std::string shown;
    // "Ziel" has four letters, so its centred title starts at column 3 + (76 - 4) / 2 = 39.
    r.at([&](const pc::TextScreen& s) { shown = s.text(kTitleRow, 39, 4); });
    r.press(pc::key::Esc);
    EXPECT_FALSE(r.runUntilScriptEnds([&] { tk.HELP(r.file("rt.pth"), "Viele"); }));
    EXPECT_EQ(shown, "Ziel");
}

TEST(Help, AMissingFileGivesANoticeAndReturns) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    menuScreen(tk);
    // Differs from HELPTITLE on purpose: the notice must carry the help title, and this setting
    // must be unchanged afterwards.
    tk.settings.DIAERRTITLE = "LÖSCHEN";
    const pc::TextScreen before = tk.screen();
    r.at([&](const pc::TextScreen& s) {
        EXPECT_TRUE(rig::findText(s, " RT-HILFE ").has_value());
        EXPECT_TRUE(rig::findText(s, "Die Hilfedatei fehlt.pth fehlt oder ist nicht lesbar.").has_value());
    });
    r.press(pc::key::Enter);
    EXPECT_FALSE(r.runUntilScriptEnds([&] { tk.HELP(r.file("fehlt.pth"), "Das erste Mal"); }));
    EXPECT_EQ(tk.screen(), before);
    EXPECT_EQ(tk.settings.DIAERRTITLE, "LÖSCHEN");
}

// A help file in the current directory is never shown: only the file the caller names.
TEST(Help, TheCurrentDirectoryIsNeverRead) {
    rig::Rig r;
    rig::TempDir here;
    rig::writeFile(here.path() / "hilfe.pth", rig::crlf({"@@ Von hier", "x"}));
    const auto previous = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back before the temporary
    // directory is removed and before other tests run.
    std::filesystem::current_path(here.path());
    bool notice = false;
    r.at([&](const pc::TextScreen& s) { notice = rig::findText(s, "Die Hilfedatei hilfe.pth fehlt").has_value(); });
    r.press(pc::key::Enter);
    // The file named here lies in the program directory, where it was never written; only the
    // current directory holds one of that name. The toolkit is first asked for inside the run, so
    // the change of directory is already in force when it is built.
    r.runUntilScriptEnds([&] { r.tk().HELP(r.file("hilfe.pth"), ""); });
    std::filesystem::current_path(previous);
    EXPECT_TRUE(notice);
}

// The program's own help text: every reference leads somewhere, every line fits the
// window, and the topics the program's users need are there.
TEST(HelpText, IsCompleteAndFits) {
    std::istringstream in(rig::readFile(std::filesystem::path(CDARCHIV_SOURCE_DIR) / "help" / "rt.pth"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const toolkit::HelpFile help = toolkit::parseHelp(lines, 8);
    ASSERT_FALSE(help.topics.empty());
    for (const toolkit::HelpTopic& topic : help.topics) {
        // Counted in code points, not bytes, because an umlaut takes two bytes in UTF-8 but one
        // cell in the window. The limit is the width of the text area.
        for (const std::string& line : topic.lines) EXPECT_LE(rig::cellCount(line), 72) << topic.title << ": " << line;
        // find gives a negative index for a title that does not exist.
        for (const toolkit::HelpLink& link : topic.links) EXPECT_GE(help.find(link.target), 0) << topic.title << " -> " << link.target;
    }
    for (const char* title : {"Das erste Mal", "F10 - CD-ROM-Laufwerk", "F9 - Zielverzeichnis", "F8 - Neue CD archivieren",
                              "F7 - Archiv laden", "F6 - Archiv löschen", "F5 - Alle Archive durchsuchen",
                              "F4 - Geladenes Archiv durchsuchen", "F3 - Datei-Endung", "F2 - Kopieren", "ESC - Ende",
                              "Die Dateien des Programms", "Laufwerke zuordnen"})
        EXPECT_GE(help.find(title), 0) << title;

    // Joins a topic's lines for searching, so a name broken across two lines would not be found.
    // The index is used as it comes, so pass only titles from the list above.
    const auto text = [&](std::string_view title) {
        std::string all;
        for (const std::string& line : help.topics[static_cast<std::size_t>(help.find(title))].lines) all += line + "\n";
        return all;
    };
    const std::string files = text("Die Dateien des Programms");
    for (const char* name : {"cdrom.cfg", "ziel.cfg", "archiv.nr", "aktuell.cfg", "!1 bis !8", ".spe", ".DAT", "finde.dat",
                             "finde.ein", "such.$$$", "laufwerke.cfg"})
        EXPECT_NE(files.find(name), std::string::npos) << name;
    const std::string firstSteps = text("Das erste Mal");
    for (const char* key : {"<F10>", "<F9>", "<F8>", "<F3>", "<F2>", "<F4>", "<F5>"}) EXPECT_NE(firstSteps.find(key), std::string::npos) << key;
    const std::string drives = text("Laufwerke zuordnen");
    for (const char* word : {"auto", ".iso", "E: auto"}) EXPECT_NE(drives.find(word), std::string::npos) << word;
}

}  // namespace

namespace {

TEST(Help, FillsInItsFields) {
    rig::Rig r;
    rig::writeFile(r.file("rt.pth"), rig::crlf({"@@ Das erste Mal", "Hier: {ORT}, {ORT} und {NICHTS}"}));
    toolkit::Toolkit& tk = r.tk();
    menuScreen(tk);
    // Both uses of {ORT} are filled in, while a field the caller gives no value for stays as
    // written. The four blanks at the end show that nothing is left over from the longer source
    // line.
    r.at([&](const pc::TextScreen& s) { EXPECT_EQ(s.text(kTextRow, kTextCol, 29), "Hier: /x, /x und {NICHTS}    "); });
    r.press(pc::key::Esc);
    r.runUntilScriptEnds([&] { tk.HELP(r.file("rt.pth"), "Das erste Mal", {{"ORT", "/x"}}); });
}

// F1's topic on the drive table names this computer's laufwerke.cfg, the topic on the
// files the program directory.
TEST(HelpText, NamesThisComputersPlaces) {
    rig::Rig r;
    // Without these files the first-start guidance would come up and take the keys meant for the
    // menu.
    r.prepareSecondStart();
    r.installHelp();
    const std::string dir = r.programDir().string();
    bool driveTableShown = false, directoryShown = false;
    r.press(pc::key::F1);
    r.press(pc::key::Tab);  // from <F10> on to laufwerke.cfg
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) {
        driveTableShown = rig::findText(s, "Laufwerke zuordnen") && rig::findText(s, "  " + dir + "/laufwerke.cfg");
    });
    r.press(pc::key::F1);  // the contents, its first reference chosen
    // Sixteen steps from the first reference reach the seventeenth; the number depends on the
    // order of the references in the contents of help/rt.pth.
    for (int i = 0; i < 16; ++i) r.press(pc::key::Tab);
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) {
        // The blank after the directory makes sure that the path ends there and is not just the
        // beginning of a file name.
        directoryShown = rig::findText(s, "Die Dateien des Programms") && rig::findText(s, "  " + dir + " ");
    });
    r.press(pc::key::Esc);
    // True is right here: Esc closes only the help, and the main menu is still waiting when the
    // script runs out.
    ASSERT_TRUE(r.run());
    EXPECT_TRUE(driveTableShown);
    EXPECT_TRUE(directoryShown);
}

}  // namespace
