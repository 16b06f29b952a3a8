// A '?' that stands for a character DOS cannot show matches nothing else, and deleting an
// archive takes its name literally: no file of the program directory is ever written over or
// deleted because its name merely looks alike.

#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "archive/archive_helpers.h"
#include "archive/slots.h"
#include "pc/input.h"

namespace {

TEST(LiteralNames, ArchivingACdLeavesAFileWhoseNameOnlyShowsAlike) {
    rig::Rig r;
    rig::writeFile(r.drive('E') / "README.TXT", "x");
    rig::writeFile(r.file("X€Y"), "unrelated");
    EXPECT_FALSE(archive::nameInUse(r.programm().dir, "XAY"));
    r.type("xay");
    for (int box = 0; box < 3; ++box) r.press(pc::key::Enter);

    r.runHandler(archive::BALKEN);

    EXPECT_EQ(store::content(r, "X€Y"), "unrelated");
    EXPECT_EQ(store::content(r, "XAY"), rig::crlf({"E:\\README.TXT"}));
    EXPECT_EQ(store::content(r, "!1"), "XAY     \r\n");
}

// Answers the deletion question with Ja, deletes slot 1 and confirms the notice.
void deleteSlotOne(rig::Rig& r) {
    r.press(pc::charKey('j'));
    r.type("1");
    r.press(pc::key::Enter);
    r.runHandler(archive::ARCHIVLOESCHEN);
}

TEST(LiteralNames, DeletingAnArchiveLeavesFilesWhoseNamesOnlyShowAlike) {
    rig::Rig r;
    store::writeSlot(r, 1, "XAY     ");
    for (const char* name : {"XAY", "XAY.DAT", "X€Y", "X€Y.txt", "!€.txt"}) rig::writeFile(r.file(name), "x");

    deleteSlotOne(r);

    for (const char* gone : {"!1", "XAY", "XAY.DAT"}) EXPECT_FALSE(store::exists(r, gone)) << gone;
    for (const char* kept : {"X€Y", "X€Y.txt", "!€.txt"}) EXPECT_TRUE(store::exists(r, kept)) << kept;
}

// A slot whose name is a wildcard deletes the file of that name and nothing else.
class WildcardSlotName : public ::testing::TestWithParam<const char*> {};

TEST_P(WildcardSlotName, DeletesOnlyTheFileOfThatName) {
    rig::Rig r;
    const std::string name = GetParam();
    store::writeSlot(r, 1, name);
    store::writeSlot(r, 2, "PEGASUS ");
    for (const char* file : {"cdarchiv", "PEGASUS", "PEGASUS.DAT", "ORION", "A.B"}) rig::writeFile(r.file(file), "x");
    rig::writeFile(r.file(name), "the slot's listing");

    deleteSlotOne(r);

    EXPECT_FALSE(store::exists(r, name));
    EXPECT_FALSE(store::exists(r, "!1"));
    for (const char* file : {"cdarchiv", "PEGASUS", "PEGASUS.DAT", "ORION", "A.B", "!2", "aktuell.cfg"})
        EXPECT_TRUE(store::exists(r, file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Names, WildcardSlotName, ::testing::Values("*", "?", "*A", "????????"));

}  // namespace
