#include "dos/directory_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "dos/errors.h"
#include "support/rig.h"
#include "support/without_file_capabilities.h"

namespace {

namespace fs = std::filesystem;

TEST(DirectoryLock, ASecondRunIsRefusedUntilTheFirstEnds) {
    rig::TempDir dir;
    std::optional<dos::DirectoryLock> first(std::in_place, dir.path());
    try {
        dos::DirectoryLock second(dir.path());
        FAIL() << "a second run took the same directory";
    } catch (const std::runtime_error& refused) {
        EXPECT_NE(std::string(refused.what()).find(dir.path().string()), std::string::npos) << refused.what();
    }
    first.reset();
    EXPECT_NO_THROW(dos::DirectoryLock again(dir.path()));
}

TEST(DirectoryLock, ALinkInThePlaceOfTheLockFileIsNeverFollowed) {
    rig::TempDir dir;
    fs::create_directory(dir.path() / "prog");
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "prog" / ".cdarchiv-lock");
    EXPECT_THROW(dos::DirectoryLock lock(dir.path() / "prog"), dos::Error);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
}

TEST(DirectoryLock, AReadOnlyDirectoryRunsWithoutTheLock) {
    rig::TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const rig::WithoutFileCapabilities likeAnyUser;
        EXPECT_NO_THROW(dos::DirectoryLock lock(dir.path()));
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
