/*
 * Checks the move of a user's files out of a build tree into the separate data directory. A
 * temporary tree is filled with program files and build files, moveFormerProgramFiles is called
 * with the places, and its return value, the number of files moved, is compared along with what
 * stands on both sides afterwards. The further tests cover what holds a move back: archives
 * already in the target, a held lock, a file of the same name, a symbolic link, and a former
 * directory that is absent or is the target itself.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos/errors.h"
#include "frame/program_directory.h"
#include "support/rig.h"

namespace fs = std::filesystem;

namespace {

// A build tree of an earlier version, which kept the program directory beside the
// program: an archive PEGASUS with its catalogue and file type, the settings, and the
// build's own files.
struct FormerBuildTree {
    explicit FormerBuildTree(const fs::path& root) : build(root / "build"), data(root / "data" / "cdarchiv") {
        fs::create_directories(data);
        for (const auto& [name, content] : kProgramFiles) rig::writeFile(build / name, content);
        for (const char* name : kBuildFiles) rig::writeFile(build / name, "build");
    }
    frame::ProgramPlaces places() const { return {data, build / "rt.pth", build}; }

    // The nine entries here are the count the tests expect from a full move; a file added to this
    // table changes those numbers.
    static constexpr std::pair<const char*, const char*> kProgramFiles[] = {
        {"!1", "PEGASUS \r\n"},        {"PEGASUS", "E:\\DOOM.ZIP\r\n"}, {"PEGASUS.DAT", "DOOM.ZIP  Doom\r\n"},
        {"PEGASUS.spe", "*.ZIP\r\n"}, {"cdrom.cfg", "E:\r\n"},          {"ziel.cfg", "C:\\CDARCHIV\r\n"},
        {"archiv.nr", "1\r\n"},        {"aktuell.cfg", "PEGASUS \r\n"}, {"laufwerke.cfg", "E: /srv/cds/pegasus.iso\n"},
    };
    static constexpr const char* kBuildFiles[] = {"cdarchiv", "rt.pth", "CMakeCache.txt", "build.ninja"};

    fs::path build;
    fs::path data;
};

TEST(FormerProgramFiles, MoveFromTheBuildTreeIntoTheDataDirectoryAndTheBuildKeepsItsOwn) {
    // The data directory on the same file system, and on another one (a copy, then the
    // original deleted).
    for (const fs::path& buildRoot : {fs::path(), fs::path("/dev/shm")}) {
        rig::TempDir root;
        if (!buildRoot.empty() && !fs::is_directory(buildRoot)) continue;
        FormerBuildTree tree(root.path());
        frame::ProgramPlaces places = tree.places();
        if (!buildRoot.empty()) {
            // The process id keeps test runs going on at the same time apart; what an earlier run
            // with the same id left behind is removed first.
            const fs::path elsewhere = buildRoot / ("cdarchiv-move-test-" + std::to_string(::getpid()));
            fs::remove_all(elsewhere);
            fs::copy(tree.build, elsewhere, fs::copy_options::recursive);
            // With the first tree gone, files found in the data directory can only have come from
            // the copy on the other file system.
            fs::remove_all(tree.build);
            places.formerDirectory = elsewhere;
        }
        EXPECT_EQ(frame::moveFormerProgramFiles(places), 9) << buildRoot;
        for (const auto& [name, content] : FormerBuildTree::kProgramFiles) {
            EXPECT_EQ(rig::readFile(tree.data / name), content) << name;
            EXPECT_FALSE(fs::exists(places.formerDirectory / name)) << name;
        }
        for (const char* name : FormerBuildTree::kBuildFiles) EXPECT_TRUE(fs::exists(places.formerDirectory / name)) << name;
        // The program has the same name as its data directory; a copy of it in there would mean
        // that a build file was taken along.
        EXPECT_FALSE(fs::exists(tree.data / "cdarchiv"));
        // This copy lies outside the TempDir, which therefore does not remove it.
        if (!buildRoot.empty()) fs::remove_all(places.formerDirectory);
    }
}

TEST(FormerProgramFiles, StayWhereTheDataDirectoryHasArchivesOfItsOwn) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    // An archive list in the target stops the whole move, not just the file of that name: PEGASUS
    // stays too, although nothing in the data directory clashes with it.
    rig::writeFile(tree.data / "!1", "GAMES   \r\n");
    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()), 0);
    EXPECT_TRUE(fs::exists(tree.build / "PEGASUS"));
    EXPECT_EQ(rig::readFile(tree.data / "!1"), "GAMES   \r\n");
}

TEST(FormerProgramFiles, StayWhileAnEarlierVersionRunsThere) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    rig::writeFile(tree.build / ".cdarchiv-lock", "");
    const int running = ::open((tree.build / ".cdarchiv-lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    // A flock belongs to the open file description, so it also shuts out a second open of the file
    // within this same process.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()), 0);
    ::close(running);
    EXPECT_TRUE(fs::exists(tree.build / "PEGASUS"));
    // Closing the descriptor released the lock. The lock file itself still exists, so it is the
    // held lock and not the file that stops a move, and the count of 9 shows that it is not moved
    // along.
    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()), 9);
}

// Nothing is written over, no link is moved or followed, and a name file's text never
// reaches a file outside the build tree.
TEST(FormerProgramFiles, NeverReplaceMoveLinksOrLeaveTheBuildTree) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    // This name is taken in the target, so the build's own copy stays where it is and eight of the
    // nine table entries move.
    rig::writeFile(tree.data / "laufwerke.cfg", "C: /home/anna\n");
    rig::writeFile(root.path() / "outside", "not the program's\r\n");
    rig::writeFile(tree.build / "!2", "../outsid\r\n");
    rig::writeFile(root.path() / "secret", "secret\r\n");
    fs::create_symlink(root.path() / "secret", tree.build / "!3");

    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()), 9);  // 8 of the archive's and !2

    EXPECT_EQ(rig::readFile(tree.data / "laufwerke.cfg"), "C: /home/anna\n");
    EXPECT_EQ(rig::readFile(tree.build / "laufwerke.cfg"), "E: /srv/cds/pegasus.iso\n");
    EXPECT_TRUE(fs::exists(root.path() / "outside"));
    EXPECT_TRUE(fs::is_symlink(tree.build / "!3"));
    // symlink_status looks at the link itself, so a moved link would be found here even if its
    // target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree.data / "!3")));
    EXPECT_EQ(rig::readFile(root.path() / "secret"), "secret\r\n");
}

TEST(FormerProgramFiles, NoneWithoutAFormerDirectoryOrWhenItIsTheProgramDirectory) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    EXPECT_EQ(frame::moveFormerProgramFiles({tree.data, {}, {}}), 0);
    // Source and target are the same directory here; the files must stay in place and count as not
    // moved.
    EXPECT_EQ(frame::moveFormerProgramFiles({tree.build, {}, tree.build}), 0);
    EXPECT_TRUE(fs::exists(tree.build / "PEGASUS"));
}

}  // namespace
