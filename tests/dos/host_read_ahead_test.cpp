// A host tree walked with its folders read ahead on worker threads: the listing and the
// record beside it are those of a walk that reads every folder itself, and a folder the
// threads cannot read is left to the walk.
#include "dos/host_read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "dos/host_drive.h"
#include "dos/tree_listing.h"
#include "frame/entry_record.h"
#include "support/rig.h"
#include "support/without_file_capabilities.h"

namespace {

namespace fs = std::filesystem;

void setModified(const fs::path& file, std::time_t seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::lutimes(file.c_str(), times), 0);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
    return lines;
}

class HostReadAhead : public ::testing::Test {
protected:
    fs::path cd() const { return dir.path() / "cd"; }

    // Folders on three levels, each file's size its number and its date its own; a link, a
    // fifo, a hidden folder, a folder wider than what is read ahead, one that cannot be read.
    void makeTree() {
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 3; ++b)
                for (int f = 0; f < 5; ++f) {
                    const fs::path file = cd() / ("Gruppe" + std::to_string(a)) / ("teil" + std::to_string(b)) / ("datei" + std::to_string(f));
                    rig::writeFile(file, std::string(std::size_t(a * 100 + b * 10 + f), 'x'));
                    setModified(file, 1000000000 + a * 100000 + b * 1000 + f);
                }
        fs::create_directory_symlink("Gruppe1", cd() / "Gruppe0" / "zeiger");
        ASSERT_EQ(::mkfifo((cd() / "Gruppe2" / "teil1" / "fifo").c_str(), 0644), 0);
        rig::writeFile(cd() / "Gruppe2" / ".versteckt" / "innen", "v");
        for (int i = 0; i < 40; ++i) rig::writeFile(cd() / "Gruppe3" / "breit" / ("w" + std::to_string(i)), "w");
        rig::writeFile(cd() / "Gruppe1" / "zu" / "innen", "z");
        fs::permissions(cd() / "Gruppe1" / "zu", fs::perms::none);
    }

    // The listing and the record of the drive's tree.
    std::pair<std::string, std::string> archive(const dos::ReadAheadLimits& limits) {
        const fs::path listing = dir.path() / "LISTE", record = dir.path() / "LISTE.ent";
        {
            const rig::WithoutFileCapabilities likeAnyUser;
            auto listingOut = dos::createHostFile(listing, "LISTE");
            auto recordOut = dos::createHostFile(record, "LISTE.ENT");
            frame::EntryRecordWriter details(*recordOut);
            result = dos::listTree(dos::HostDrive(cd(), limits), 'E', *listingOut, &details);
            details.finish();
            recordOut->commit();
            listingOut->commit();
        }
        return {rig::readFile(listing), rig::readFile(record)};
    }

    rig::TempDir dir;
    dos::TreeListingResult result;
};

TEST_F(HostReadAhead, ATreeReadAheadIsListedAndRecordedAsWhenTheWalkReadsItAll) {
    makeTree();
    const auto alone = archive({.heldBytes = 0});  // no thread begins on a folder
    const auto aloneResult = result;
    EXPECT_EQ(aloneResult.unreadableFolders, 1u);
    EXPECT_EQ(aloneResult.firstUnreadable, "E:\\Gruppe1\\zu");

    // The walk alone gives each entry its own size and date, a fifo and a link too.
    const auto lines = linesOf(alone.first), details = linesOf(alone.second);
    ASSERT_EQ(lines.size(), details.size());
    const auto detailsOf = [&](const std::string& line) {
        const auto at = std::find(lines.begin(), lines.end(), line);
        return at == lines.end() ? std::string("(none)") : details[std::size_t(at - lines.begin())];
    };
    EXPECT_EQ(detailsOf("E:\\Gruppe2\\teil1\\datei3").substr(0, 4), "213 ");
    EXPECT_EQ(detailsOf("E:\\Gruppe2\\teil1\\fifo").substr(0, 2), "0 ");
    EXPECT_EQ(detailsOf("E:\\Gruppe0\\zeiger").substr(0, 6), "<LNK> ");
    EXPECT_EQ(detailsOf("E:\\Gruppe3\\breit\\w39").substr(0, 2), "1 ");
    EXPECT_EQ(detailsOf("E:\\Gruppe2\\.versteckt"), "(none)");

    const dos::ReadAheadLimits threaded[] = {
        {.workers = 3, .walkWaits = true},
        {.workers = 1, .walkWaits = true},
        {.workers = 4, .groupFolders = 2, .groups = 3, .walkWaits = true},       // few folders ahead
        {.workers = 2, .heldBytes = 1, .walkWaits = true},                        // one folder held at once
        {.workers = 3, .folderBound = {4, 8 << 10}, .walkWaits = true},           // most folders too wide
        {.workers = 6},                                                           // the walk reads on meanwhile
    };
    for (const auto& limits : threaded) {
        EXPECT_EQ(archive(limits), alone) << limits.workers << " " << limits.groupFolders << " " << limits.heldBytes;
        EXPECT_EQ(result, aloneResult);
    }
}

// A folder given to read ahead that is gone, no folder, or wider than one batch is left to
// the walk; one read ahead comes with its entries and its own subdirectories queued.
TEST_F(HostReadAhead, WhatTheThreadsCannotReadIsLeftToTheWalk) {
    rig::writeFile(cd() / "da" / "unten" / "datei", "12345");
    rig::writeFile(cd() / "da" / "oben", "1");
    rig::writeFile(cd() / "datei", "1");
    for (int i = 0; i < 10; ++i) rig::writeFile(cd() / "breit" / ("w" + std::to_string(i)), "w");
    const dos::OwnedFd root(::open(cd().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    dos::HostReadAhead readAhead({.workers = 2, .folderBound = {8, 8 << 10}, .walkWaits = true});
    const auto group = readAhead.readAhead(root.get(), {"breit", "da", "datei", "weg"}, {});
    ASSERT_NE(group, nullptr);

    for (const char* leftToTheWalk : {"breit", "datei", "weg"}) EXPECT_FALSE(readAhead.take(*group, leftToTheWalk).entries) << leftToTheWalk;
    auto da = readAhead.take(*group, "da");
    ASSERT_TRUE(da.entries);
    EXPECT_EQ(da.place, (std::vector<std::uint32_t>{1}));
    std::vector<std::string> seen;
    da.entries->handOut([&](const dos::WalkEntry& e) { seen.push_back(std::string(e.name) + " " + std::to_string(e.size)); });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"oben 1", "unten 0"}));

    ASSERT_NE(da.subdirectories, nullptr);
    const auto unten = readAhead.take(*da.subdirectories, "unten");
    ASSERT_TRUE(unten.entries);
    EXPECT_EQ(unten.place, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(unten.subdirectories, nullptr);  // it has none
    readAhead.drop(*da.subdirectories);
    readAhead.drop(*group);
    EXPECT_FALSE(readAhead.take(*group, "da").entries);  // taken once
}

}  // namespace
