/*
 * Checks the toolkit's questions about files and drives against the directories and space figures
 * that the rig provides.
 */
#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

TEST(Queries, ExistsOnDrivesAndInTheProgramDirectory) {
    rig::Rig r;
    rig::writeFile(r.drive('C') / "CDARCHIV" / "Doom.zip", "x");
    toolkit::Toolkit& tk = r.tk();
    EXPECT_TRUE(tk.EXISTS("C:\\CDARCHIV"));
    // Matching ignores case in both the path and the pattern, so this finds Doom.zip.
    EXPECT_TRUE(tk.EXISTS("c:\\cdarchiv\\*.ZIP"));
    EXPECT_FALSE(tk.EXISTS("C:\\CDARCHIV\\*.ARJ"));
    EXPECT_FALSE(tk.EXISTS("F:\\*.*"));
    EXPECT_FALSE(tk.EXISTS(tk.EXEDIR(), "!*.*"));
    rig::writeFile(r.file("!1"), "PEGASUS \r\n");
    EXPECT_TRUE(tk.EXISTS(tk.EXEDIR(), "!*.*"));
}

TEST(Queries, DrivesTheirReadinessAndSpace) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    for (const char* ready : {"C:", "c:", "E", "e:"}) EXPECT_TRUE(tk.DRIVEREADY(ready)) << ready;
    // The colon may be left out, but an empty name, a digit or a trailing blank is not accepted as
    // a drive.
    for (const char* notReady : {"F:", "", "1:", "E "}) EXPECT_FALSE(tk.DRIVEREADY(notReady)) << notReady;

    EXPECT_EQ(tk.CRDRIVE(), "C:");
    // Two different figures, so that mixing up DISKSPACE and DISKRANGE would show. Both are read
    // for the drive made current by SETDRIVE.
    r.space().set('E', 1'213'952, 1'457'664);
    tk.SETDRIVE("e:");
    EXPECT_EQ(tk.CRDRIVE(), "E:");
    EXPECT_EQ(tk.DISKSPACE(), 1'213'952u);
    EXPECT_EQ(tk.DISKRANGE(), 1'457'664u);
    tk.SETDRIVE("C:");
    EXPECT_EQ(tk.CRDRIVE(), "C:");
}

}  // namespace
