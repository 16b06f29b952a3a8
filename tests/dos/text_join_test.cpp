/*
 * Checks how several host files are appended into one target: text is taken from a source up to
 * its 0x1A byte, a single such byte ends the result, and the target appears under its name only
 * once commit has run.
 */
#include "dos/text_join.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

TEST(TextJoin, EachSourceUpToItsEndMarkThenOneMark) {
    rig::TempDir dir;
    // The literal is split after \x1A because a hex escape takes in all hex digits that follow it,
    // and the A of "Abfall" would become part of the number.
    rig::writeFile(dir.path() / "filli.1", "DOOM.ZIP  Spiel\r\n  Fortsetzung\r\n\x1A" "Abfall nach dem Ende");
    rig::writeFile(dir.path() / "filli.2", "ohne Ende\r\nletzte Zeile ohne CR LF");
    rig::writeFile(dir.path() / "filli.3", "\x1A");
    rig::writeFile(dir.path() / "filli.4", std::string(200000, 'x') + "\x1A" + "y");

    dos::TextJoin join(dir.path() / "PEGASUS.DAT");
    for (const char* name : {"filli.1", "filli.2", "filli.3", "filli.4"}) {
        auto source = dos::openHostFile(dir.path() / name, name);
        join.append(*source);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "PEGASUS.DAT"));
    join.commit();
    EXPECT_EQ(rig::readFile(dir.path() / "PEGASUS.DAT"),
              "DOOM.ZIP  Spiel\r\n  Fortsetzung\r\nohne Ende\r\nletzte Zeile ohne CR LF" + std::string(200000, 'x') + "\x1A");
}

TEST(TextJoin, WithoutCommitNothingIsLeft) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "filli.1", "text\r\n");
    {
        dos::TextJoin join(dir.path() / "PEGASUS.DAT");
        auto source = dos::openHostFile(dir.path() / "filli.1", "filli.1");
        join.append(*source);
    }
    // The one entry left is filli.1, so a leftover temporary file under another name would fail
    // this too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
