/*
 * Checks the host file writer and reader against a real temporary folder. A writer fills a
 * temporary file beside the target, and only commit puts the content under the target's name; a
 * writer destroyed earlier leaves nothing behind. Most tests therefore count the folder's entries
 * as well as checking content or errors, so that a leftover temporary file shows up.
 */
#include "dos/io.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/errors.h"
#include "dos/text_file.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

std::size_t entryCount(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(HostWriter, TargetAppearsOnlyOnCommit) {
    rig::TempDir dir;
    const fs::path target = dir.path() / "LISTE";
    {
        auto writer = dos::createHostFile(target, "LISTE");
        writer->write("abc", 3);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(entryCount(dir.path()), 1u);  // the temporary file
    }
    // Leaving the block destroyed the writer without a commit, which removed its temporary file.
    EXPECT_EQ(entryCount(dir.path()), 0u);

    auto writer = dos::createHostFile(target, "LISTE");
    const std::string big(1 << 20, 'x');
    writer->write(big.data(), big.size());
    writer->write("end", 3);
    writer->commit();
    EXPECT_EQ(rig::readFile(target), big + "end");
    EXPECT_EQ(entryCount(dir.path()), 1u);
}

// Blocks as large as the writer's buffer are not copied into it: each is in the file as
// soon as it is written, small writes wait in the buffer.
TEST(HostWriter, BlocksOfTheBufferSizeGoStraightToTheFile) {
    rig::TempDir dir;
    auto writer = dos::createHostFile(dir.path() / "KOPIE", "KOPIE");
    // The target does not exist before commit, so the folder's single entry must be the temporary
    // file.
    const fs::path temporary = fs::directory_iterator(dir.path())->path();
    const std::string block(256 * 1024, 'b');
    for (std::uintmax_t n = 1; n <= 3; ++n) {
        writer->write(block.data(), block.size());
        EXPECT_EQ(fs::file_size(temporary), n * block.size());
    }
    writer->write("abc", 3);
    // The size stays at 3 * 262144 = 786432: the three new bytes are still in the buffer.
    EXPECT_EQ(fs::file_size(temporary), 3 * block.size());
}

TEST(HostWriter, RefusesADirectoryAndAMissingFolder) {
    rig::TempDir dir;
    fs::create_directory(dir.path() / "Ordner");
    // The name differs from the folder's in case only, so the refusal also shows that the lookup
    // ignores case.
    EXPECT_THROW(dos::createHostFile(dir.path() / "ORDNER", "ORDNER"), dos::Error);
    try {
        dos::createHostFile(dir.path() / "fehlt" / "x.txt", "C:\\FEHLT\\X.TXT");
        FAIL() << "no error";
    } catch (const dos::Error& e) {
        EXPECT_EQ(e.name(), "C:\\FEHLT\\X.TXT");
        EXPECT_EQ(e.reason(), "Datei oder Verzeichnis nicht gefunden");
        EXPECT_EQ(e.code(), ENOENT);
    }
    EXPECT_EQ(entryCount(dir.path()), 1u);
}

// A write that runs into the file size limit fails, and the old file stays as it was.
TEST(HostWriter, FailedWriteLeavesTheOldContentWhole) {
    rig::TempDir dir;
    const fs::path target = dir.path() / "aktuell.cfg";
    rig::writeFile(target, "PEGASUS \r\n");

    // The limit holds for a whole process and a lowered hard limit cannot normally be raised
    // again, so a child takes it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default the signal would kill the child; ignored, the write past 4096 bytes fails
        // with EFBIG instead.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            dos::writeTextFile(target, {std::string(10000, 'x')});
        } catch (const dos::Error& e) {
            // Exit status 0 means the expected error, 2 another error, 1 none. _exit keeps the
            // child from running destructors or the remaining tests.
            _exit(e.code() == EFBIG ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(rig::readFile(target), "PEGASUS \r\n");
    EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(HostReader, ReadsAFileCaseBlindAndRefusesADirectory) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "Doom.zip", "12345");
    auto reader = dos::openHostFile(dir.path() / "DOOM.ZIP", "E:\\DOOM.ZIP");
    EXPECT_EQ(reader->size(), 5u);
    char buffer[16];
    EXPECT_EQ(reader->read(buffer, sizeof buffer), 5u);
    // The first read came back short with 5 of 16 bytes; at the end of the file a read gives 0.
    EXPECT_EQ(reader->read(buffer, sizeof buffer), 0u);
    EXPECT_THROW(dos::openHostFile(dir.path(), "E:\\"), dos::Error);
}

}  // namespace
