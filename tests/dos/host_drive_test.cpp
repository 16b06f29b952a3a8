// A host directory as a drive: what it reads, and what it never reads through.
#include "dos/host_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/errors.h"
#include "dos/path.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(dos::Reader& reader) {
    std::string text;
    char buffer[256];
    while (const std::size_t n = reader.read(buffer, sizeof buffer)) text.append(buffer, n);
    return text;
}

TEST(HostDrive, ARootReachedThroughALinkIsTheDrive) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "cd" / "GAMES" / "DOOM.ZIP", "doom");
    fs::create_directory_symlink(dir.path() / "cd", dir.path() / "cdrom");
    const dos::HostDrive drive(dir.path() / "cdrom");
    EXPECT_EQ(readAll(*drive.openRead({"GAMES", "DOOM.ZIP"})), "doom");
}

TEST(HostDrive, ReadingRefusesLinksAndEverythingButRegularFiles) {
    rig::TempDir dir;
    const fs::path cd = dir.path() / "cd";
    rig::writeFile(dir.path() / "outside" / "secret", "secret");
    rig::writeFile(cd / "real.txt", "real");
    fs::create_symlink(dir.path() / "outside" / "secret", cd / "link.txt");
    fs::create_symlink("real.txt", cd / "inside.txt");  // a link stays refused even inside the drive
    fs::create_directory_symlink(dir.path() / "outside", cd / "linkdir");
    ASSERT_EQ(::mkfifo((cd / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", cd / "zero");
    fs::create_directories(cd / "dir");
    const dos::HostDrive drive(cd);
    for (const dos::DrivePath& path : std::vector<dos::DrivePath>{
             {"link.txt"}, {"inside.txt"}, {"linkdir", "secret"}, {"fifo"}, {"zero"}, {"dir"}, {}}) {
        SCOPED_TRACE(path.empty() ? "the root" : path.back());
        EXPECT_THROW(drive.openRead(path), dos::Error);
    }
    EXPECT_EQ(readAll(*drive.openRead({"REAL.TXT"})), "real");
}

// A directory link on the disc leads nowhere: whatever asks through it (a lookup, a
// listing, a read) finds what it finds for a name that is not there, with the same error,
// so nothing about the other side of the link is told.
TEST(HostDrive, APathThroughADirectoryLinkAnswersAsAMissingOne) {
    rig::TempDir dir;
    const fs::path cd = dir.path() / "cd";
    rig::writeFile(dir.path() / "outside" / "passwd", "root:x:0:0");
    rig::writeFile(dir.path() / "outside" / "big", std::string(1000, 'b'));
    rig::writeFile(cd / "README.TXT", "r");
    fs::create_directory_symlink(dir.path() / "outside", cd / "ETC");
    fs::create_symlink(dir.path() / "outside" / "big", cd / "BIG.LNK");
    const dos::HostDrive drive(cd);
    const auto errorOf = [](auto&& operation) {
        try {
            operation();
        } catch (const dos::Error& e) {
            return e.code();
        }
        return 0;
    };
    for (const dos::DrivePath& through : std::vector<dos::DrivePath>{{"ETC", "passwd"}, {"GONE", "passwd"}, {"README.TXT", "x"}}) {
        SCOPED_TRACE(dos::dosPathText('E', through));
        const dos::DrivePath folder(through.begin(), through.end() - 1);
        EXPECT_FALSE(drive.stat(through));
        EXPECT_EQ(errorOf([&] { drive.openRead(through); }), ENOENT);
        EXPECT_EQ(errorOf([&] { drive.list(folder); }), ENOENT);
        EXPECT_EQ(errorOf([&] { drive.listNames(folder); }), ENOENT);
        EXPECT_EQ(errorOf([&] { drive.openDirectory(folder); }), ENOENT);
        EXPECT_EQ(errorOf([&] { drive.forEachName(folder, [](const dos::WalkEntry&) { return true; }); }), ENOENT);
    }
    const auto link = drive.stat({"BIG.LNK"});
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->symlink);
    EXPECT_EQ(link->size, 0u) << "the size of what the link points to";
}

// Files opened one after another, as a catalogue build reads them, keep the rules of a
// single read, whichever directories of the paths before stay open.
TEST(HostDrive, FilesOpenedOneAfterAnotherKeepTheRulesOfOneRead) {
    rig::TempDir dir;
    const fs::path cd = dir.path() / "cd";
    rig::writeFile(dir.path() / "outside" / "FILES.BBS", "secret");
    rig::writeFile(cd / "GAMES" / "FILES.BBS", "games");
    rig::writeFile(cd / "GAMES" / "DOOM" / "FILES.BBS", "doom");
    rig::writeFile(cd / "Tools" / "files.bbs", "tools");
    fs::create_directory_symlink(dir.path() / "outside", cd / "GAMES" / "LINKDIR");
    fs::create_symlink("FILES.BBS", cd / "GAMES" / "LINK.BBS");
    ASSERT_EQ(::mkfifo((cd / "GAMES" / "FIFO.BBS").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", cd / "GAMES" / "ZERO.BBS");
    const dos::HostDrive drive(cd);
    const auto series = drive.openSeries();
    ASSERT_TRUE(series);
    const std::pair<dos::DrivePath, const char*> cases[] = {
        {{"GAMES", "FILES.BBS"}, "games"},
        {{"GAMES", "DOOM", "FILES.BBS"}, "doom"},
        {{"GAMES", "LINKDIR", "FILES.BBS"}, nullptr},
        {{"GAMES", "LINK.BBS"}, nullptr},
        {{"GAMES", "FIFO.BBS"}, nullptr},
        {{"GAMES", "ZERO.BBS"}, nullptr},
        {{"GAMES", "DOOM"}, nullptr},
        {{"GAMES", "FILES.BBS"}, "games"},
        {{"TOOLS", "FILES.BBS"}, "tools"},
        {{"GONE", "FILES.BBS"}, nullptr},
        {{"GAMES", "DOOM", "FILES.BBS"}, "doom"},
        {{}, nullptr},
    };
    for (const auto& [path, content] : cases) {
        SCOPED_TRACE(dos::dosPathText('E', path));
        const auto file = series->open(path);
        if (content)
            EXPECT_EQ(file ? readAll(*file) : "(refused)", content);
        else
            EXPECT_FALSE(file);
    }
}

// Paths are walked one directory at a time: a file deeper than any host path is read.
TEST(HostDrive, PathsLongerThanTheHostAllowsAreRead) {
    rig::TempDir dir;
    const std::string name(250, 'n');
    int fd = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY);
    dos::DrivePath path;
    for (int i = 0; i < 20; ++i) {  // about 5,000 bytes
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY);
        ::close(fd);
        fd = next;
        path.push_back(name);
    }
    const int file = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(file, "deep", 4), 4);
    ::close(file);
    ::close(fd);
    const dos::HostDrive drive(dir.path());
    EXPECT_TRUE(drive.stat(path).has_value());
    path.push_back("DEEP.TXT");
    EXPECT_EQ(drive.stat(path)->name, "deep.txt");
    EXPECT_EQ(readAll(*drive.openRead(path)), "deep");
}

}  // namespace
