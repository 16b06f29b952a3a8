// Entries of the program directory named like a name file that are no regular file, and
// file errors inside F7 and F6: the other slots keep working, and what the dialogue printed
// into the message area goes with the failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "archive/archive.h"
#include "archive_helpers.h"
#include "support/without_file_capabilities.h"

namespace {

namespace fs = std::filesystem;

// PEGASUS in slot 1, VEGA in slot 4; slot 2 a directory, slot 3 a pipe.
void strayStore(rig::Rig& r) {
    r.prepareSecondStart();
    store::writeSlot(r, 4, "VEGA    ");
    rig::writeFile(r.file("VEGA"), rig::crlf({"E:\\A.ZIP"}));
    fs::create_directory(r.file("!2"));
    ASSERT_EQ(::mkfifo(r.file("!3").c_str(), 0600), 0);
}

TEST(StrayEntries, LeaveTheLoadDialogueWorkingForTheOtherSlots) {
    rig::Rig r;
    strayStore(r);
    pc::TextScreen dialogue;
    r.at([&](const pc::TextScreen& s) { dialogue = s; });
    r.press(pc::altKey('D'));

    EXPECT_FALSE(r.runHandler(archive::ALLEARCHIVE));

    EXPECT_EQ(dialogue.text(18, 7, 14), "Alt+A PEGASUS ");
    EXPECT_EQ(dialogue.text(18, 25, 6), "Alt+B ");  // taken, shown empty
    EXPECT_EQ(dialogue.text(18, 43, 6), "Alt+C ");
    EXPECT_EQ(dialogue.text(18, 61, 14), "Alt+D VEGA    ");
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "VEGA    \r\n");
}

TEST(StrayEntries, LeaveTheDeletionWorkingForTheOtherSlots) {
    rig::Rig r;
    strayStore(r);
    pc::TextScreen list;
    r.press(pc::charKey('j'));
    r.at([&](const pc::TextScreen& s) { list = s; });
    r.type("4");
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::ARCHIVLOESCHEN));

    EXPECT_EQ(list.text(18, 4, 12), "<1> PEGASUS ");
    EXPECT_EQ(list.text(19, 4, 12), "<2>         ");
    EXPECT_EQ(list.text(20, 4, 12), "<3>         ");
    EXPECT_EQ(list.text(21, 4, 12), "<4> VEGA    ");
    EXPECT_FALSE(store::exists(r, "!4"));
    EXPECT_FALSE(store::exists(r, "VEGA"));
    EXPECT_TRUE(fs::is_directory(r.file("!2")));
}

// A file error in the dialogue: the key loop's notice, and the message area cleared of the
// slot buttons or the list.
bool messageAreaBlank(const pc::TextScreen& s) {
    for (int row = 17; row <= 24; ++row)
        if (s.text(row, 2, 76) != std::string(76, ' ')) return false;
    return true;
}

TEST(FileErrors, InTheLoadDialogueClearTheSlotButtons) {
    rig::Rig r;
    r.prepareSecondStart();
    fs::permissions(r.file("aktuell.cfg"), fs::perms::owner_read);  // read-only: the choice cannot be stored
    bool noticeShown = false, clearedUnderIt = false, clearedAfter = false;
    r.press(pc::key::F7);
    r.press(pc::altKey('A'));
    r.at([&](const pc::TextScreen& s) {
        noticeShown = store::shows(s, "aktuell.cfg");
        clearedUnderIt = !store::shows(s, "Alt+X ABBRUCH") && !store::shows(s, "Alt+A PEGASUS");
    });
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { clearedAfter = messageAreaBlank(s); });

    EXPECT_TRUE(r.run());
    fs::permissions(r.file("aktuell.cfg"), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(clearedUnderIt);
    EXPECT_TRUE(clearedAfter);
}

TEST(FileErrors, InTheDeletionClearTheList) {
    rig::Rig r;
    r.prepareSecondStart();
    store::writeSlot(r, 3, "ORION   ");
    fs::permissions(r.file("!3"), fs::perms::none);  // cannot be read
    bool noticeShown = false, clearedAfter = false;
    r.press(pc::key::F6);
    r.press(pc::charKey('j'));
    r.at([&](const pc::TextScreen& s) { noticeShown = store::shows(s, "!3"); });
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { clearedAfter = messageAreaBlank(s); });
    {
        const rig::WithoutFileCapabilities likeAnyUser;
        EXPECT_TRUE(r.run());
    }
    fs::permissions(r.file("!3"), fs::perms::owner_all);

    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(clearedAfter);
}

}  // namespace
