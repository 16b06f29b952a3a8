/*
 * Checks how the text of the drive table becomes letters and targets, and how those targets become
 * drives that are ready or not. Parsing is tested on strings and loading on a file, while the
 * drive tests fill a table by hand and ask through dos::Dos. The mounts table is an ordinary file
 * in the temporary directory, so a disc is inserted, changed or taken out by rewriting it.
 */
#include "dos/drives.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/dos.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

TEST(DriveTable, ParsesLettersPathsAndAuto) {
    // Blanks around a target are cut and those inside it kept, and "AUTO" is stored in lower case.
    // A line gives no mapping if its path is relative, its target is empty, it is a comment or it
    // has no letter and colon.
    const auto table = dos::DriveTable::parse(
        "; Kommentar\r\n"
        "\r\n"
        "c: /home/otto\r\n"
        "E: auto\n"
        "F: AUTO \n"
        "G:   /mnt/mit blank  \n"
        "H: relativ/pfad\n"
        "I:\n"
        "; J: /nicht\n"
        "kein eintrag\n");
    EXPECT_EQ(table.target('C'), "/home/otto");
    EXPECT_EQ(table.target('c'), "/home/otto");
    EXPECT_EQ(table.target('E'), "auto");
    EXPECT_EQ(table.target('F'), "auto");
    EXPECT_EQ(table.target('G'), "/mnt/mit blank");
    for (char letter : {'H', 'I', 'J', 'K', 'D'}) EXPECT_EQ(table.target(letter), std::nullopt) << letter;
}

TEST(DriveTable, ReadsLinesEndedByALoneCrAndStopsAtCtrlZ) {
    // The literal is split after \x1a because the F that follows is a hex digit and would become
    // part of the escape.
    const auto table = dos::DriveTable::parse("C: /home/otto\rE: auto\r\x1a" "F: /nach/dem/ende\r\n");
    EXPECT_EQ(table.target('C'), "/home/otto");
    EXPECT_EQ(table.target('E'), "auto");
    EXPECT_EQ(table.target('F'), std::nullopt);
}

TEST(DriveTable, LoadCreatesTheDefaultsWhenMissing) {
    rig::TempDir dir;
    const fs::path file = dir.path() / "laufwerke.cfg";
    const auto table = dos::DriveTable::load(file, "/home/otto");
    EXPECT_EQ(table.target('C'), "/home/otto");
    EXPECT_EQ(table.target('E'), "auto");
    const std::string text = rig::readFile(file);
    EXPECT_EQ(text.substr(0, 1), ";");
    // The line breaks on both sides make sure this is an entry of its own and not part of a
    // comment.
    EXPECT_NE(text.find("\nC: /home/otto\n"), std::string::npos);
    EXPECT_NE(text.find("\nE: auto\n"), std::string::npos);

    // An existing file is taken as it is: C: gets no default although one is passed in, and the
    // file is not rewritten.
    rig::writeFile(file, "D: /daten\n");
    const auto again = dos::DriveTable::load(file, "/home/otto");
    EXPECT_EQ(again.target('D'), "/daten");
    EXPECT_EQ(again.target('C'), std::nullopt);
    EXPECT_EQ(rig::readFile(file), "D: /daten\n");
}

TEST(Drives, AutoFollowsTheMountsTableAtEachAccess) {
    rig::TempDir dir;
    const fs::path mounts = dir.path() / "mounts";
    fs::create_directories(dir.path() / "cd eins");
    fs::create_directories(dir.path() / "cd2");
    rig::writeFile(mounts, "/dev/sda1 / ext4 rw 0 0\n");
    dos::DriveTable table;
    table.map('E', "auto");
    dos::Dos dos{dos::Drives(table, mounts)};
    EXPECT_FALSE(dos.driveReady('E'));

    // Mounts tables write a blank as the octal escape \040, so "cd\040eins" has to be decoded to
    // reach the folder "cd eins".
    rig::writeFile(mounts, "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 " + (dir.path() / "cd\\040eins").string() + " iso9660 ro 0 0\n");
    EXPECT_TRUE(dos.driveReady('e'));
    rig::writeFile(dir.path() / "cd eins" / "EINS.TXT", "1");
    EXPECT_TRUE(dos.exists("E:\\eins.txt"));

    rig::writeFile(mounts, "/dev/sr1 " + (dir.path() / "cd2").string() + " udf ro 0 0\n");
    // The same Dos object now sees the second, empty disc, so nothing of the first may be
    // remembered.
    EXPECT_FALSE(dos.exists("E:\\eins.txt"));
    EXPECT_EQ(dos::findOpticalMount(mounts), dir.path() / "cd2");
    EXPECT_EQ(dos::findOpticalMount(dir.path() / "fehlt"), std::nullopt);
}

TEST(Drives, ReadyOnlyForAReadableDirectory) {
    rig::TempDir dir;
    fs::create_directories(dir.path() / "da");
    fs::create_directories(dir.path() / "zu");
    rig::writeFile(dir.path() / "datei.iso", "no image");
    dos::DriveTable table;
    table.map('C', (dir.path() / "da").string());
    table.map('D', (dir.path() / "fehlt").string());
    table.map('F', (dir.path() / "datei.iso").string());
    table.map('G', (dir.path() / "zu").string());
    fs::permissions(dir.path() / "zu", fs::perms::none);
    dos::Drives drives(table, dir.path() / "mounts");
    rig::FixedSpace space;
    // Set with a small letter and read back with a capital one.
    space.set('c', 1000, 5000);
    dos::Dos dos{drives, space};

    EXPECT_TRUE(dos.driveReady('C'));
    EXPECT_EQ(dos.freeBytes('C'), 1000u);
    EXPECT_EQ(dos.totalBytes('C'), 5000u);
    EXPECT_FALSE(dos.driveReady('D'));
    EXPECT_FALSE(dos.driveReady('F'));
    EXPECT_FALSE(dos.driveReady('Z'));
    // A drive that is not ready reports zero bytes and does not throw.
    EXPECT_EQ(dos.freeBytes('D'), 0u);
    // Root can read a directory whatever its permissions, so G: would be ready for it.
    if (geteuid() != 0) {
        EXPECT_FALSE(dos.driveReady('G'));
    }
}

TEST(Drives, RealSpaceOfAHostDirectory) {
    rig::TempDir dir;
    dos::DriveTable table;
    table.map('C', dir.path().string());
    dos::Dos dos{dos::Drives(table, dir.path() / "mounts")};
    // The figures come from the host here, so only what holds for a usable disk can be asked.
    EXPECT_GT(dos.totalBytes('C'), 0u);
    EXPECT_LE(dos.freeBytes('C'), dos.totalBytes('C'));
}

}  // namespace
