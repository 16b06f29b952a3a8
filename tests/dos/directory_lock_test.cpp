/*
 * Checks that a directory belongs to one DirectoryLock at a time, for as long as that object
 * lives, and that a path which is no directory fails with dos::Error.
 */
#include "dos/directory_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "dos/errors.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

// Tries a second lock within the same process, so the exclusion must hold between two objects and
// not just two programs. The message has to name the directory.
void expectRefused(const fs::path& dir) {
    try {
        dos::DirectoryLock second(dir);
        ADD_FAILURE() << "a second run took the same directory";
    } catch (const std::runtime_error& refused) {
        EXPECT_NE(std::string(refused.what()).find(dir.string()), std::string::npos) << refused.what();
    }
}

TEST(DirectoryLock, ASecondRunIsRefusedUntilTheFirstEnds) {
    rig::TempDir dir;
    // Held in an optional so that reset() can end the first lock in the middle of the test.
    std::optional<dos::DirectoryLock> first(std::in_place, dir.path());
    expectRefused(dir.path());
    first.reset();
    EXPECT_NO_THROW(dos::DirectoryLock again(dir.path()));
}

// The lock is on the directory: no file to delete, however the directory is emptied.
TEST(DirectoryLock, EmptyingTheDirectoryLetsNoSecondRunIn) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "cdrom.cfg", "E:\r\n");
    const dos::DirectoryLock first(dir.path());
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    EXPECT_TRUE(fs::is_empty(dir.path()));
    expectRefused(dir.path());
}

TEST(DirectoryLock, WhatIsNoDirectoryIsAFailure) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "file", "x");
    EXPECT_THROW(dos::DirectoryLock lock(dir.path() / "file"), dos::Error);
    EXPECT_THROW(dos::DirectoryLock lock(dir.path() / "missing"), dos::Error);
}

}  // namespace
