// A host directory's entries looked up with their sizes and dates: the same answers in the
// same order whether on the caller's thread or in batches on worker threads.
#include "dos/host_entry_lookups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "dos/errors.h"
#include "dos/host_directory.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

using Seen = std::tuple<std::string, bool, bool, std::string, std::uint64_t, std::int64_t, bool>;

std::vector<Seen> lookUp(const fs::path& dir, const dos::HostLookupLimits& limits) {
    const dos::OwnedFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<Seen> seen;
    dos::readLookedUpEntries(fd.get(), "E:\\ORDNER", [&](const dos::WalkEntry& e) {
        seen.emplace_back(std::string(e.name), e.directory, e.symlink, std::string(e.place), e.size, e.date.localSeconds,
                          e.date.known);
    }, limits);
    return seen;
}

// The host names in the order the directory gives them.
std::vector<std::string> namesAsRead(const fs::path& dir) {
    dos::HostDirectory entries(dir);
    std::vector<std::string> names;
    while (const dirent* d = entries.next()) names.emplace_back(d->d_name);
    return names;
}

void setModified(const fs::path& file, std::time_t seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::lutimes(file.c_str(), times), 0);
}

class HostEntryLookups : public ::testing::Test {
protected:
    fs::path folder() const { return dir.path() / "ordner"; }
    rig::TempDir dir;
};

TEST_F(HostEntryLookups, EachEntryIsItselfWithItsSizeAndDate) {
    rig::writeFile(dir.path() / "outside" / "big", std::string(5000, 'b'));
    rig::writeFile(folder() / "DOOM.ZIP", "doom!");
    rig::writeFile(folder() / "Grüße.txt", "12");
    rig::writeFile(folder() / "a\\b", "3");
    fs::create_directories(folder() / "SPIELE");
    fs::create_symlink(dir.path() / "outside" / "big", folder() / "BIG.LNK");
    fs::create_directory_symlink(dir.path() / "outside", folder() / "AUSSEN");
    ASSERT_EQ(::mkfifo((folder() / "FIFO").c_str(), 0644), 0);
    for (const auto& name : namesAsRead(folder())) setModified(folder() / name, 1'000'000'000);

    auto seen = lookUp(folder(), {});
    std::sort(seen.begin(), seen.end());
    const std::int64_t date = dos::entryDateOfHostTime(1'000'000'000).localSeconds;
    const std::vector<Seen> expected = {
        {"AUSSEN", false, true, "", 0, date, true},
        {"BIG.LNK", false, true, "", 0, date, true},
        {"DOOM.ZIP", false, false, "", 5, date, true},
        {"FIFO", false, false, "", 0, date, true},
        {"Gr\x81\xE1" "e.txt", false, false, "Grüße.txt", 2, date, true},
        {"SPIELE", true, false, "", 0, date, true},
        {"a?b", false, false, "a\\b", 1, date, true},
    };
    EXPECT_EQ(seen, expected);
}

// A wide directory taken in batches by worker threads, the ring of batches wrapping round
// many times, with one worker and with several, batches ended by their entries or by the
// bytes of their names: every entry once, in the directory's order, as looked up alone.
TEST_F(HostEntryLookups, BatchesOnWorkerThreadsGiveWhatTheCallerWouldFind) {
    fs::create_directories(folder());
    for (int i = 0; i < 500; ++i) {
        const std::string name = (i % 7 ? "datei-" : "ORDNER-") + std::to_string(i) + (i % 11 ? "" : "-é");
        if (i % 7) {
            rig::writeFile(folder() / name, std::string(std::size_t(i), 'x'));
            setModified(folder() / name, 900'000'000 + i * 3600);
        } else {
            fs::create_directory(folder() / name);
        }
    }
    const std::vector<Seen> alone = lookUp(folder(), {});
    ASSERT_EQ(alone.size(), 500u);
    std::vector<std::string> order;
    for (const auto& e : alone) order.push_back(std::get<3>(e).empty() ? std::get<0>(e) : std::get<3>(e));
    EXPECT_EQ(order, namesAsRead(folder()));

    const dos::HostLookupLimits limits[] = {
        {7, 1 << 20, 2, 1}, {7, 1 << 20, 3, 4}, {1000, 100, 64, 3}, {1, 1 << 20, 64, 2}, {499, 1 << 20, 2, 2}, {50, 1 << 20, 64, 0}};
    for (const auto& limit : limits) {
        SCOPED_TRACE(std::to_string(limit.batchEntries) + " entries, " + std::to_string(limit.batchNameBytes) + " bytes, " +
                     std::to_string(limit.ringBatches) + " held, " + std::to_string(limit.workers) + " workers");
        EXPECT_EQ(lookUp(folder(), limit), alone);
    }
}

// What the receiver throws half way ends the reading with it, the workers stopped.
TEST_F(HostEntryLookups, WhatTheReceiverThrowsEndsTheReading) {
    fs::create_directories(folder());
    for (int i = 0; i < 300; ++i) rig::writeFile(folder() / ("datei-" + std::to_string(i)), "");
    const dos::OwnedFd fd(::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::size_t handed = 0;
    const auto readFailing = [&] {
        dos::readLookedUpEntries(fd.get(), "E:\\ORDNER", [&](const dos::WalkEntry&) {
            if (++handed == 100) throw std::runtime_error("voll");
        }, {8, 1 << 20, 4, 4});
    };
    EXPECT_THROW(readFailing(), std::runtime_error);
    EXPECT_EQ(handed, 100u);
}

TEST_F(HostEntryLookups, ADirectoryThatCannotBeReadThrows) {
    rig::writeFile(dir.path() / "datei", "");
    const dos::OwnedFd fd(::open((dir.path() / "datei").c_str(), O_PATH | O_CLOEXEC));
    try {
        dos::readLookedUpEntries(fd.get(), "E:\\DATEI", [](const dos::WalkEntry&) {});
        FAIL() << "no error";
    } catch (const dos::Error& e) {
        EXPECT_EQ(e.code(), ENOTDIR);
    }
}

}  // namespace
