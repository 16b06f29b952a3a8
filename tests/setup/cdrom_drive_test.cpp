// F10: the CD-ROM drive designation.
#include <gtest/gtest.h>

#include "archive/archive_helpers.h"
#include "setup/setup.h"

using frame::Programm;

namespace {

struct Designation {
    const char* what;
    const char* typed;
    std::uint16_t ending;  // 0: the field ends by itself on the second character
    const char* stored;
};
void PrintTo(const Designation& c, std::ostream* os) { *os << c.what; }

class DriveEntry : public ::testing::TestWithParam<Designation> {};

TEST_P(DriveEntry, IsStoredInCapitalsAndShownOnTheButton) {
    const Designation& c = GetParam();
    rig::Rig r;
    pc::TextScreen dialogue;
    r.at([&](const pc::TextScreen& s) { dialogue = s; });
    r.type(c.typed);
    if (c.ending) r.press(c.ending);

    EXPECT_FALSE(r.runHandler(setup::LAUFWERK));

    EXPECT_EQ(dialogue.text(20, 6, 39), "Geben Sie bitte das CD-ROM-Laufwerk an:");
    EXPECT_EQ(dialogue.attr(20, 6), 0x7E);
    EXPECT_EQ(dialogue.text(21, 6, 46), "Also zum Beispiel:  D:  oder E:  oder F:  etc.");
    EXPECT_EQ(dialogue.text(23, 6, 46), "      Bitte nicht:  D   oder E   oder F   etc.");
    EXPECT_EQ(dialogue.attr(23, 12), 0x74);
    EXPECT_EQ(dialogue.attr(19, 4), 0x75);

    EXPECT_EQ(store::content(r, "cdrom.cfg"), dos::cp437(c.stored) + "\r\n");
    EXPECT_EQ(r.programm().CDROMLAUFWERK, dos::cp437(c.stored));
    EXPECT_EQ(r.text(4, 6, 26), "<F10> CD-ROM-Laufwerk = " + std::string(c.stored));
    EXPECT_NE(r.text(20, 6, 10), "Geben Sie ");  // the window is closed
}

INSTANTIATE_TEST_SUITE_P(Entries, DriveEntry,
                         ::testing::Values(Designation{"letterColon", "e:", 0, "E:"},
                                           Designation{"letterEnter", "E", pc::key::Enter, "E "},
                                           Designation{"escOnEmpty", "", pc::key::Esc, "  "},
                                           Designation{"umlaut", "ä:", 0, "Ä:"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DriveSetup, ASecondCallShowsThePreviousEntryAsTyped) {
    rig::Rig r;
    r.type("f:");
    std::string field;
    r.at([&](const pc::TextScreen& s) { field = s.text(20, 46, 2); });
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler([](Programm& p) {
        setup::LAUFWERK(p);
        setup::LAUFWERK(p);
    }));

    EXPECT_EQ(field, "f:");
    EXPECT_EQ(store::content(r, "cdrom.cfg"), "F:\r\n");
}

}  // namespace
