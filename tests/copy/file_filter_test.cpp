// F3, the file type filter: what the filter file holds, what the menu then shows, and the
// reminder to build a catalogue.

#include <gtest/gtest.h>

#include "copy/copy.h"
#include "copy_rig.h"
#include "pc/input.h"

namespace fs = std::filesystem;
using copytest::CopyRig;
using copytest::onScreen;

namespace {

const char* const kReminder = "Da Sie noch keinen CD-Katalog erstellt haben, so sollten";

// Puts a step into the key script that copies the screen at that point. The target is captured by
// reference, so it must outlive run() and holds the screen only afterwards.
void keepScreen(CopyRig& r, pc::TextScreen& into) {
    r.at([&into](const pc::TextScreen& s) { into = s; });
}

// Searches the whole of row 15, so the entry's column does not matter; blanks that pad the filter
// must match too.
bool menuShowsFilter(const pc::TextScreen& screen, const std::string& filter) {
    return screen.text(15, 1, 80).find("<F3> kopiere " + filter) != std::string::npos;
}

TEST(FileFilter, ShowsItsWindowWithTheLoadedArchive) {
    CopyRig r;
    pc::TextScreen shown;
    r.press(pc::key::F3);
    keepScreen(r, shown);

    r.run();

    EXPECT_EQ(shown.text(18, 6, 27), "Die geladene CD ist PEGASUS");
    EXPECT_EQ(shown.attr(18, 6), 0x5F);
    EXPECT_EQ(shown.text(21, 6, 12), "(Suffix) an.");
    // These 55 characters fill columns 6 to 60 and end with the fixed "*.", so the input field
    // starts at column 61.
    EXPECT_EQ(shown.text(22, 6, 55), "[*.ZIP] oder [*.GIF] oder [*.CDR] oder [*.EXE] etc.  *.");
    EXPECT_EQ(shown.attr(22, 6), 0x5E);
    EXPECT_EQ(shown.text(24, 6, 13), "<ESC> ABBRUCH");
    EXPECT_EQ(shown.attr(24, 6), 0x5F);
    EXPECT_EQ(shown.attr(17, 4), 0x5F);
    EXPECT_EQ(shown.attr(24, 77), 0x5F);
}

struct EntryCase {
    const char* what;
    std::string typed;
    bool enter;  // a full field of three ends by itself
    // Without the line end. Short suffixes are padded to three characters, so "*" becomes "*.*"
    // and two blanks.
    std::string stored;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in EntryCase's namespace.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

class FileFilterEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FileFilterEntries, AreStoredAsStarDotAndThreeCharactersAndShownInTheMenu) {
    const EntryCase& c = GetParam();
    CopyRig r;
    r.press(pc::key::F3);
    r.type(c.typed);
    // After a full field this Enter would reach the reminder and close it before its screen is
    // kept.
    if (c.enter) r.press(pc::key::Enter);
    pc::TextScreen reminder, menu;
    keepScreen(r, reminder);
    r.press(pc::key::Enter);
    keepScreen(r, menu);

    r.run();

    EXPECT_EQ(rig::readFile(r.file("PEGASUS.spe")), c.stored + "\r\n");
    EXPECT_TRUE(onScreen(reminder, "WICHTIGER HINWEIS"));
    EXPECT_TRUE(onScreen(reminder, kReminder));
    EXPECT_TRUE(onScreen(reminder, "Sie nun den Menüpunkt <F4> wählen!"));
    EXPECT_TRUE(menuShowsFilter(menu, c.stored)) << menu.text(15, 1, 80);
}

// In " gi" the blank counts towards the full field, yet in the file it stands behind the letters.
INSTANTIATE_TEST_SUITE_P(Cases, FileFilterEntries,
                         ::testing::Values(EntryCase{"BlankMeansZip", "", true, "*.ZIP"},
                                           EntryCase{"Gif", "gif", false, "*.GIF"},
                                           EntryCase{"TwoLetters", "gi", true, "*.GI "},
                                           EntryCase{"LeadingBlank", " gi", false, "*.GI "},
                                           EntryCase{"Star", "*", true, "*.*  "}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FileFilter, EscKeepsThePreviousEntryAndACatalogueSilencesTheReminder) {
    CopyRig r;
    // An empty catalogue under another name than the loaded archive's is enough, so no Enter for a
    // reminder is needed before the second F3.
    rig::writeFile(r.file("ANDERE.DAT"), "");
    r.press(pc::key::F3);
    r.type("arj");
    r.press(pc::key::F3);
    pc::TextScreen field;
    keepScreen(r, field);
    r.press(pc::key::Esc);
    pc::TextScreen menu;
    keepScreen(r, menu);

    r.run();

    // The field offers the suffix as typed, while the file holds it in upper case.
    EXPECT_EQ(field.text(22, 61, 3), "arj");
    EXPECT_EQ(rig::readFile(r.file("PEGASUS.spe")), "*.ARJ\r\n");
    EXPECT_FALSE(onScreen(menu, kReminder));
    EXPECT_TRUE(menuShowsFilter(menu, "*.ARJ"));
}

TEST(FileFilter, WithoutALoadedArchiveSaysSoAndWritesNothing) {
    CopyRig r;
    rig::writeFile(r.file("aktuell.cfg"), rig::crlf({"* LEER *"}));
    r.press(pc::key::F3);
    pc::TextScreen shown;
    keepScreen(r, shown);
    r.press(pc::key::Enter);

    r.run();

    EXPECT_TRUE(onScreen(shown, "Es ist noch kein CD-Archiv geladen!"));
    EXPECT_TRUE(onScreen(shown, "Erst mit <F8> archivieren oder mit <F7> laden!"));
    // With no archive loaded there is no name to look for, so the whole directory is searched.
    for (const auto& entry : fs::directory_iterator(r.programDir())) EXPECT_NE(entry.path().extension(), ".spe");
}

}  // namespace
