// F9: the copy target directory.
#include <gtest/gtest.h>

#include "archive/archive_helpers.h"
#include "setup/setup.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* what;
    const char* typed;      // ended with Enter
    const char* stored;     // in ziel.cfg
    const char* made;       // directory created below the root, "" for none
};
void PrintTo(const Target& c, std::ostream* os) { *os << c.what; }

class TargetEntry : public ::testing::TestWithParam<Target> {};

TEST_P(TargetEntry, IsStoredInCapitalsAndMadeWhenMissing) {
    const Target& c = GetParam();
    rig::Rig r;
    r.mapDrive('D', r.drive('D'));
    fs::create_directories(r.drive('C') / "Daten");
    store::writeSlot(r, 1, "PEGASUS ");
    r.type(c.typed);
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(setup::KOPIERZIEL));

    EXPECT_EQ(store::content(r, "ziel.cfg"), std::string(c.stored) + "\r\n");
    EXPECT_EQ(r.programm().ZIEL, c.stored);
    EXPECT_EQ(r.programm().ZIELVERZEICHNIS, c.stored);
    if (*c.made) {
        EXPECT_TRUE(fs::is_directory(r.root() / c.made)) << c.made;
    }
    EXPECT_FALSE(fs::exists(r.drive('C') / "DATEN"));  // the existing spelling is kept
    EXPECT_EQ(store::beeps(r), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TargetEntry,
    ::testing::Values(Target{"existing", "c:\\daten", "C:\\DATEN", ""}, Target{"missing", "d:\\neu", "D:\\NEU", "d/NEU"},
                      Target{"drive", "c:", "C:", ""}, Target{"root", "C:\\", "C:\\", ""}, Target{"rootN", "n:\\", "N:\\", ""},
                      Target{"blanks", "c:\\ my dir", "C:\\MYDIR", "c/MYDIR"},
                      Target{"relative", "neu", "C:\\NEU", "c/NEU"}, Target{"fromRoot", "\\daten", "C:\\DATEN", ""},
                      Target{"driveRelative", "d:tmp", "D:\\TMP", "d/TMP"}, Target{"slashes", "d:/neu", "D:\\NEU", "d/NEU"},
                      Target{"extension", "c:\\daten.alt", "C:\\DATEN.ALT", "c/DATEN.ALT"}),
    [](const auto& info) { return std::string(info.param.what); });

// One character, and entries whose directory cannot be made: a beep and the field again.
class TargetRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(TargetRefused, BeepsAndAsksAgainWithAnEmptyField) {
    rig::Rig r;
    fs::create_directories(r.drive('C') / "DATEN");
    bool fieldEmptyAgain = false;
    r.type(GetParam());
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { fieldEmptyAgain = s.text(20, 46, 17) == std::string(17, ' ') && s.text(20, 6, 5) == "Wohin"; });

    EXPECT_TRUE(r.runHandler(setup::KOPIERZIEL));  // the script ends in the field

    EXPECT_TRUE(fieldEmptyAgain);
    EXPECT_EQ(store::beeps(r), 1);
    EXPECT_EQ(store::content(r, "ziel.cfg"), "C:\\CDARCHIV\r\n");
}

INSTANTIATE_TEST_SUITE_P(Entries, TargetRefused,
                         ::testing::Values("C", " x ", "O:\\", "z:", "C:\\DATEN\\", "C:\\NO\\SUCH", "X:\\DIR", "C:\\A,B",
                                           "C:\\*", "C:\\DATEN?", "3:H", "C:\\.X", "C:\\A\\\\B", "C:\\A^B"));

// An entry of 17 characters whose form from the root would be longer than the field (and
// than the F9 button's frame): refused like a directory that cannot be made.
TEST(TargetSetup, AnEntryLongerThanTheFieldOnceAbsoluteIsRefused) {
    rig::Rig r;
    store::writeSlot(r, 1, "PEGASUS ");
    fs::create_directories(r.drive('C') / "AAAAAAAA");
    bool askedAgain = false;
    r.type("aaaaaaaa\\bbbbbbbb");  // 17 characters end the field
    // The field again, holding the entry as a field does any entry of its full width.
    r.at([&](const pc::TextScreen& s) { askedAgain = s.text(20, 46, 17) == "aaaaaaaa\\bbbbbbbb" && store::beeps(r) == 1; });
    r.type("c:\\aaaaaaaa\\bbbbb");  // exactly 17 from the root: taken
    EXPECT_FALSE(r.runHandler(setup::KOPIERZIEL));

    EXPECT_TRUE(askedAgain);
    EXPECT_EQ(store::beeps(r), 1);
    EXPECT_FALSE(fs::exists(r.drive('C') / "AAAAAAAA" / "BBBBBBBB"));
    EXPECT_EQ(store::content(r, "ziel.cfg"), "C:\\AAAAAAAA\\BBBBB\r\n");
    EXPECT_EQ(r.text(4, 36, 40), "<F9> Zielverzeichnis = C:\\AAAAAAAA\\BBBBB");
    EXPECT_EQ(r.text(4, 77, 1), "│");  // the button's right frame, inside the screen's frame
    EXPECT_EQ(r.text(4, 80, 1), "│");
}

TEST(TargetSetup, AnEmptyEntryLeavesTheTargetAsItWas) {
    rig::Rig r;
    r.press(pc::key::Esc);

    EXPECT_FALSE(r.runHandler(setup::KOPIERZIEL));

    EXPECT_EQ(store::content(r, "ziel.cfg"), "C:\\CDARCHIV\r\n");
    EXPECT_EQ(store::beeps(r), 0);
    EXPECT_FALSE(store::shows(r.screen(), "Wohin sollen die Daten kopiert werden?"));
    EXPECT_FALSE(store::shows(r.screen(), "Da Sie noch keine CD archiviert haben, so sollten"));
}

// The old button is erased whole, also the widest one: a target of the field's 17
// characters makes a button over columns 34 to 77.
TEST(TargetSetup, ButtonShowsTheNewTargetAfterErasingTheOld) {
    rig::Rig r;
    store::writeSlot(r, 1, "PEGASUS ");
    rig::writeFile(r.file("ziel.cfg"), "C:\\ABCDEFGHIJKLMN\r\n");
    bool widestShown = false;
    r.at([&](const pc::TextScreen& s) { widestShown = s.text(4, 36, 40) == "<F9> Zielverzeichnis = C:\\ABCDEFGHIJKLMN"; });
    r.type("c:");
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(setup::KOPIERZIEL));

    EXPECT_TRUE(widestShown);
    EXPECT_EQ(r.text(4, 36, 25), "<F9> Zielverzeichnis = C:");
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(r.text(row, 63, 15), std::string(15, ' ')) << row;
        EXPECT_EQ(r.attr(row, 77), 0x77) << row;
    }
}

TEST(TargetSetup, WithoutAnArchiveTheHintToF8Follows) {
    for (bool archived : {false, true}) {
        rig::Rig r;
        if (archived) store::writeSlot(r, 1, "PEGASUS ");
        bool hint = false;
        r.type("c:\\daten");
        r.press(pc::key::Enter);
        r.at([&](const pc::TextScreen& s) {
            hint = store::shows(s, "Da Sie noch keine CD archiviert haben, so sollten") &&
                   store::shows(s, "Sie nun den Menüpunkt <F8> wählen!");
        });
        if (!archived) r.press(pc::key::Enter);

        EXPECT_FALSE(r.runHandler(setup::KOPIERZIEL));

        EXPECT_EQ(hint, !archived);
        EXPECT_EQ(r.tk().settings.DIAERRTITLE, archived ? " Fehler " : "WICHTIGER HINWEIS");
    }
}

}  // namespace
