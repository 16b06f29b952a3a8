/*
 * Checks what the start sequence leaves behind in the program directory, in the program state and
 * on the screen. A test first arranges files, drives or scripted keys in a rig of its own, then
 * runs the program and reads the results, so whatever start-up is meant to find must be in place
 * before the run. Missing files get their defaults, while existing ones must keep their bytes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "dos/errors.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"
#include "support/rig.h"

using frame::Programm;

namespace fs = std::filesystem;
using rig::readFile;
using rig::writeFile;

namespace {

// False means the sequence returned by itself; true would mean it was still waiting for a key when
// the script ran out. A failed ASSERT leaves only this helper, not the calling test.
void startUp(rig::Rig& r) { ASSERT_FALSE(r.runUntilScriptEnds([&r] { menu::startSequence(r.programm()); })); }

// A set makes the unspecified order of directory_iterator irrelevant, and comparing it whole also
// catches files that should not be there.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(StartUp, FirstStartCreatesTheFilesWithTheirDefaultsAndTheTargetDirectory) {
    rig::Rig r;
    startUp(r);

    EXPECT_EQ(namesIn(r.programDir()), (std::set<std::string>{"aktuell.cfg", "archiv.nr", "cdrom.cfg", "ziel.cfg"}));
    EXPECT_EQ(readFile(r.file("cdrom.cfg")), "E:\r\n");
    EXPECT_EQ(readFile(r.file("ziel.cfg")), "C:\\CDARCHIV\r\n");
    EXPECT_EQ(readFile(r.file("archiv.nr")), "0\r\n");
    EXPECT_EQ(readFile(r.file("aktuell.cfg")), "* LEER *\r\n");
    EXPECT_TRUE(fs::is_directory(r.drive('C') / "CDARCHIV"));
    const Programm& p = r.programm();
    EXPECT_EQ(p.CDROM, "E:");
    EXPECT_EQ(p.ZIEL, "");  // the main-menu entry reads it moments later
    EXPECT_EQ(p.ZAHL, "0");
    EXPECT_EQ(p.ANFANG, 0);
}

TEST(StartUp, ExistingFilesAreReadAsTheyStandAndNeverRewritten) {
    rig::Rig r;
    // Written by hand: a lower-case drive, a comma in the target, a file name in capitals,
    // and a stray file whose name begins with "!".
    const std::map<std::string, std::string> files = {
        {"cdrom.cfg", "e:\r\n"}, {"ziel.cfg", "D:\\ZIEL,ALT\r\n"}, {"archiv.nr", "5\r\n"},
        {"AKTUELL.CFG", "PEGASUS \r\n"}, {"!notiz.txt", "x"}};
    for (const auto& [name, bytes] : files) writeFile(r.file(name), bytes);

    startUp(r);

    for (const auto& [name, bytes] : files) EXPECT_EQ(readFile(r.file(name)), bytes) << name;
    EXPECT_EQ(namesIn(r.programDir()).size(), files.size());
    EXPECT_FALSE(fs::exists(r.drive('C') / "CDARCHIV"));  // ziel.cfg was there: nothing is made
    const Programm& p = r.programm();
    EXPECT_EQ(p.CDROM, "e:");
    EXPECT_EQ(p.ZIEL, "D:\\ZIEL,ALT");  // line read
    // The 5 in archiv.nr is not taken over here, whereas a first start leaves "0".
    EXPECT_EQ(p.ZAHL, "");
    EXPECT_EQ(p.ANFANG, 1);
}

TEST(StartUp, APlainFileNamedLikeTheTargetDirectoryIsLeftAlone) {
    rig::Rig r;
    writeFile(r.drive('C') / "CDARCHIV", "kein Verzeichnis");
    // No key is scripted, so this also fails if start-up stops at a message about the name being
    // taken.
    startUp(r);
    EXPECT_EQ(readFile(r.file("ziel.cfg")), "C:\\CDARCHIV\r\n");
    EXPECT_EQ(readFile(r.drive('C') / "CDARCHIV"), "kein Verzeichnis");
}

TEST(StartUp, DrawsTheFrameWindowAndTheStatusLine) {
    rig::Rig r;
    startUp(r);
    EXPECT_EQ(r.text(1, 1, 1), "┌");
    EXPECT_EQ(r.text(1, 80, 1), "┐");
    EXPECT_EQ(r.text(24, 1, 1), "│");
    EXPECT_EQ(r.text(24, 80, 1), "│");
    EXPECT_EQ(r.attr(1, 1), 0x75);
    EXPECT_EQ(r.text(2, 2, 78), std::string(78, ' '));
    EXPECT_EQ(r.attr(12, 40), 0x75);

    EXPECT_EQ(r.text(25, 1, 80), "   <F1> HILFE               <F6> ARCHIV LÖSCHEN                   <ESC> ENDE    ");
    EXPECT_EQ(r.text(25, 4, 4), "<F1>");
    EXPECT_EQ(r.text(25, 29, 4), "<F6>");
    // Columns count characters, not bytes: the two-byte Ö before this mark must not shift it.
    EXPECT_EQ(r.text(25, 67, 5), "<ESC>");
    for (int col : {1, 4, 40, 80}) EXPECT_EQ(r.attr(25, col), 0x5F) << col;
}

TEST(StartUp, AProgramDirectoryThatCannotBeWrittenEndsTheRun) {
    rig::Rig r;
    // A missing directory fails even for root, whom write permissions would not stop.
    fs::remove_all(r.programDir());
    EXPECT_THROW(r.run(), dos::Error);
}

TEST(StartUp, ATargetDirectoryThatCannotBeMadeIsToldAndStartUpGoesOn) {
    rig::Rig r;
    r.unmapDrive('C');
    bool told = false;
    // Runs when the program waits for the key queued next, so it sees the box before Enter closes
    // it. If no box comes up, told stays false.
    r.at([&told](const pc::TextScreen& screen) {
        told = rig::findText(screen, "Fehler beim").has_value() && rig::findText(screen, "C:\\CDARCHIV").has_value();
    });
    r.press(pc::key::Enter);
    startUp(r);
    EXPECT_TRUE(told);
    EXPECT_EQ(readFile(r.file("ziel.cfg")), "C:\\CDARCHIV\r\n");
    EXPECT_EQ(readFile(r.file("aktuell.cfg")), "* LEER *\r\n");
}

TEST(StartUp, RemovesTheTemporaryFilesOfAKilledRunButNotThoseOfARunningOne) {
    rig::Rig r;
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    // Reaping the child frees its process number; a zombie would still count as existing.
    waitpid(ended, nullptr, 0);
    const std::string stale = ".cdarchiv-tmp-" + std::to_string(ended) + "-7-0";
    const std::string live = ".cdarchiv-tmp-" + std::to_string(getpid()) + "-7-0";
    rig::writeFile(r.file(stale), "half a listing");
    rig::writeFile(r.file(live), "being written");
    rig::writeFile(r.file(".cdarchiv-tmp-notes"), "not ours");
    // The handler is empty, so the removal has to come from the run around it.
    r.runHandler([](Programm&) {});
    EXPECT_FALSE(std::filesystem::exists(r.file(stale)));
    EXPECT_TRUE(std::filesystem::exists(r.file(live)));
    EXPECT_TRUE(std::filesystem::exists(r.file(".cdarchiv-tmp-notes")));
}
