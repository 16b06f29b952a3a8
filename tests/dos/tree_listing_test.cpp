#include "dos/tree_listing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_drive.h"
#include "support/rig.h"
#include "support/without_file_capabilities.h"

namespace {

namespace fs = std::filesystem;

class TreeListing : public ::testing::Test {
protected:
    TreeListing() {
        rig::writeFile(cd() / "readme.txt", "r");
        rig::writeFile(cd() / "Games" / "doom.zip", "d");
        rig::writeFile(cd() / "Games" / "Quake" / "pak0.pak", "q");
        rig::writeFile(cd() / "Games" / "ärger.exe", "a");
        rig::writeFile(cd() / "BBS" / "FILES.BBS", "f");
        rig::writeFile(cd() / ".hidden" / "inside.txt", "h");
        rig::writeFile(cd() / ".dotfile", "h");
        fs::create_directories(cd() / "leer");
    }
    fs::path cd() const { return dir.path() / "cd"; }
    fs::path listing() const { return dir.path() / "prog" / "PEGASUS"; }
    std::string write() {
        fs::create_directories(listing().parent_path());
        dos::HostDrive drive(cd());
        result = dos::writeTreeListing(drive, 'e', listing());
        return rig::readFile(listing());
    }

    // A chain of `depth` directories named `name` below `dir`, made one level at a time so
    // that it may be longer than any host path; a file "bottom.txt" at its end.
    static void chain(const fs::path& dir, const std::string& name, int depth) {
        fs::create_directories(dir);
        int fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY);
        for (int i = 0; i < depth; ++i) {
            ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
            const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        ::close(::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0644));
        ::close(fd);
    }
    static std::string chainLine(const std::string& name, std::size_t depth) {
        std::string line = "E:";
        for (std::size_t i = 0; i < depth; ++i) line += "\\" + name;
        return line;
    }

    rig::TempDir dir;
    dos::TreeListingResult result;
};

TEST_F(TreeListing, OrderFormatAndHiddenNames) {
    EXPECT_EQ(write(), rig::crlf({
                           "E:\\BBS",
                           "E:\\Games",
                           "E:\\leer",
                           "E:\\readme.txt",
                           "E:\\BBS\\FILES.BBS",
                           "E:\\Games\\doom.zip",
                           "E:\\Games\\Quake",
                           dos::cp437("E:\\Games\\ärger.exe"),
                           "E:\\Games\\Quake\\pak0.pak",
                       }));
}

TEST_F(TreeListing, SymbolicLinksAreListedNeverFollowed) {
    fs::create_directory_symlink(cd(), cd() / "Games" / "loop");
    fs::create_symlink("readme.txt", cd() / "zeiger");
    const std::string text = write();
    EXPECT_NE(text.find("E:\\Games\\loop\r\n"), std::string::npos);
    EXPECT_NE(text.find("E:\\zeiger\r\n"), std::string::npos);
    EXPECT_EQ(text.find("E:\\Games\\loop\\"), std::string::npos);
}

TEST_F(TreeListing, UnreadableDirectoriesAreListedSkippedAndCounted) {
    rig::writeFile(cd() / "Zzz" / "inside.txt", "z");
    fs::permissions(cd() / "Games" / "Quake", fs::perms::none);
    fs::permissions(cd() / "Zzz", fs::perms::none);
    std::string text;
    {
        const rig::WithoutFileCapabilities likeAnyUser;
        text = write();
    }
    fs::permissions(cd() / "Games" / "Quake", fs::perms::owner_all);
    fs::permissions(cd() / "Zzz", fs::perms::owner_all);
    EXPECT_NE(text.find("E:\\Games\\Quake\r\n"), std::string::npos);
    EXPECT_EQ(text.find("pak0.pak"), std::string::npos);
    EXPECT_EQ(text.find("inside.txt"), std::string::npos);
    EXPECT_NE(text.find("E:\\BBS\\FILES.BBS\r\n"), std::string::npos);
    EXPECT_EQ(result.unreadableFolders, 2u);
    EXPECT_EQ(result.firstUnreadable, "E:\\Games\\Quake");  // in listing order
    EXPECT_EQ(result.lines, 9u);
}

TEST_F(TreeListing, AWholeTreeHasNoUnreadableFolder) {
    write();
    EXPECT_EQ(result, (dos::TreeListingResult{9, 0, ""}));
}

TEST_F(TreeListing, FailureLeavesNoListingBehind) {
    for (int i = 0; i < 300; ++i) rig::writeFile(cd() / "viele" / ("datei-mit-langem-namen-" + std::to_string(i)), "");
    fs::create_directories(listing().parent_path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            dos::HostDrive drive(cd());
            dos::writeTreeListing(drive, 'E', listing());
        } catch (const dos::Error&) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_empty(listing().parent_path()));
}

// A path longer than the host allows is listed up to the longest line a listing holds; the
// folder whose entries are left out is counted and named, and the walk goes on after it.
TEST_F(TreeListing, LongHostPathsAreListedUpToTheLineLimit) {
    const std::string name(200, 'n');
    chain(cd() / "Games", name, 30);  // about 6,000 bytes below the root
    const std::string text = write();
    std::size_t longest = 0, lines = 0;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines)
        longest = std::max(longest, end - start);
    const std::string deepest = "E:\\Games" + chainLine(name, 20).substr(2);
    EXPECT_EQ(longest, deepest.size());
    EXPECT_LE(longest, dos::treeListingLine);
    EXPECT_NE(text.find(deepest + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("E:\\Games\\Quake\\pak0.pak\r\n"), std::string::npos);  // the walk went on
    EXPECT_EQ(result.lines, lines);
    EXPECT_EQ(result.unreadableFolders, 1u);
    EXPECT_EQ(result.firstUnreadable, deepest);
}

// Past the deepest level a listing goes to, folders are listed but not entered, and counted.
TEST_F(TreeListing, DeepChainsStopAtTheDepthLimit) {
    chain(cd() / "tief", "d", 70);
    const std::string text = write();
    const std::string deepest = "E:\\tief" + chainLine("d", dos::treeListingDepth - 1).substr(2);
    EXPECT_NE(text.find(deepest + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find(deepest + "\\"), std::string::npos);
    EXPECT_EQ(text.find("bottom.txt"), std::string::npos);
    EXPECT_EQ(result.unreadableFolders, 1u);
    EXPECT_EQ(result.firstUnreadable, deepest);
}

TEST_F(TreeListing, UnreadableRootThrows) {
    dos::HostDrive drive(dir.path() / "fehlt");
    EXPECT_THROW(dos::writeTreeListing(drive, 'E', dir.path() / "LISTE"), dos::Error);
    EXPECT_FALSE(fs::exists(dir.path() / "LISTE"));
}

}  // namespace
