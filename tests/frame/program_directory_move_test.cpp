#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos/errors.h"
#include "frame/program_directory.h"
#include "support/file_size_limit.h"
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
            const fs::path elsewhere = buildRoot / ("cdarchiv-move-test-" + std::to_string(::getpid()));
            fs::remove_all(elsewhere);
            fs::copy(tree.build, elsewhere, fs::copy_options::recursive);
            fs::remove_all(tree.build);
            places.formerDirectory = elsewhere;
        }
        EXPECT_EQ(frame::moveFormerProgramFiles(places).moved, 9) << buildRoot;
        for (const auto& [name, content] : FormerBuildTree::kProgramFiles) {
            EXPECT_EQ(rig::readFile(tree.data / name), content) << name;
            EXPECT_FALSE(fs::exists(places.formerDirectory / name)) << name;
        }
        for (const char* name : FormerBuildTree::kBuildFiles) EXPECT_TRUE(fs::exists(places.formerDirectory / name)) << name;
        EXPECT_FALSE(fs::exists(tree.data / "cdarchiv"));
        if (!buildRoot.empty()) fs::remove_all(places.formerDirectory);
    }
}

TEST(FormerProgramFiles, StayWhereTheDataDirectoryHasArchivesOfItsOwn) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    rig::writeFile(tree.data / "!1", "GAMES   \r\n");
    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()).moved, 0);
    EXPECT_TRUE(fs::exists(tree.build / "PEGASUS"));
    EXPECT_EQ(rig::readFile(tree.data / "!1"), "GAMES   \r\n");
}

TEST(FormerProgramFiles, StayWhileAnEarlierVersionRunsThere) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    rig::writeFile(tree.build / ".cdarchiv-lock", "");
    const int running = ::open((tree.build / ".cdarchiv-lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()).moved, 0);
    ::close(running);
    EXPECT_TRUE(fs::exists(tree.build / "PEGASUS"));
    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()).moved, 9);
}

// Nothing is written over, no link is moved or followed, and a name file's text never
// reaches a file outside the build tree.
TEST(FormerProgramFiles, NeverReplaceMoveLinksOrLeaveTheBuildTree) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    rig::writeFile(tree.data / "laufwerke.cfg", "C: /home/anna\n");
    rig::writeFile(root.path() / "outside", "not the program's\r\n");
    rig::writeFile(tree.build / "!2", "../outsid\r\n");
    rig::writeFile(root.path() / "secret", "secret\r\n");
    fs::create_symlink(root.path() / "secret", tree.build / "!3");

    EXPECT_EQ(frame::moveFormerProgramFiles(tree.places()).moved, 9);  // 8 of the archive's and !2

    EXPECT_EQ(rig::readFile(tree.data / "laufwerke.cfg"), "C: /home/anna\n");
    EXPECT_EQ(rig::readFile(tree.build / "laufwerke.cfg"), "E: /srv/cds/pegasus.iso\n");
    EXPECT_TRUE(fs::exists(root.path() / "outside"));
    EXPECT_TRUE(fs::is_symlink(tree.build / "!3"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree.data / "!3")));
    EXPECT_EQ(rig::readFile(root.path() / "secret"), "secret\r\n");
}

// Each archive moves with every file it has (its disc record too), or stays with all of
// them: one too large for the data directory's disc (here a file-size limit, which fails
// a write as a full disc does) stays whole in the build tree and is named, and the rest
// moves. Both on one file system and across two.
TEST(FormerProgramFiles, AnArchiveMovesWholeOrStaysWhole) {
    for (const fs::path& buildRoot : {fs::path(), fs::path("/dev/shm")}) {
        if (!buildRoot.empty() && !fs::is_directory(buildRoot)) continue;
        rig::TempDir root;
        FormerBuildTree tree(root.path());
        frame::ProgramPlaces places = tree.places();
        if (!buildRoot.empty()) {
            places.formerDirectory = buildRoot / ("cdarchiv-move-test-" + std::to_string(::getpid()));
            fs::remove_all(places.formerDirectory);
            fs::copy(tree.build, places.formerDirectory, fs::copy_options::recursive);
        }
        const fs::path& build = places.formerDirectory;
        rig::writeFile(build / "PEGASUS.cd", "/srv/cds/pegasus.iso\n");
        rig::writeFile(build / "!2", "HUGE    \r\n");
        const std::string huge(20000, 'h');
        for (const char* name : {"HUGE", "HUGE.DAT", "HUGE.cd"}) rig::writeFile(build / name, name == std::string("HUGE") ? huge : "x");

        frame::FormerFilesMove move;
        const bool sameDisc = buildRoot.empty();
        EXPECT_TRUE(rig::trueWithFileSizeLimit(10000, [&] {
            move = frame::moveFormerProgramFiles(places);
            const bool left = move.left == std::vector<std::string>(sameDisc ? 0 : 1, "HUGE");
            return move.from == build && move.moved == (sameDisc ? 14 : 10) && left;
        })) << buildRoot;
        for (const char* name : {"!1", "PEGASUS", "PEGASUS.DAT", "PEGASUS.spe", "PEGASUS.cd", "cdrom.cfg", "laufwerke.cfg"}) {
            EXPECT_TRUE(fs::exists(tree.data / name)) << name;
            EXPECT_FALSE(fs::exists(build / name)) << name;
        }
        for (const char* name : {"!2", "HUGE", "HUGE.DAT", "HUGE.cd"}) {
            EXPECT_EQ(fs::exists(tree.data / name), sameDisc) << name;
            EXPECT_NE(fs::exists(build / name), sameDisc) << name;
        }
        if (!buildRoot.empty()) fs::remove_all(build);
    }
}

TEST(FormerProgramFiles, NoneWithoutAFormerDirectoryOrWhenItIsTheProgramDirectory) {
    rig::TempDir root;
    FormerBuildTree tree(root.path());
    EXPECT_EQ(frame::moveFormerProgramFiles({tree.data, {}, {}}).moved, 0);
    EXPECT_EQ(frame::moveFormerProgramFiles({tree.build, {}, tree.build}).moved, 0);
    EXPECT_TRUE(fs::exists(tree.build / "PEGASUS"));
}

}  // namespace
