#include "dos/tree_listing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_drive.h"
#include "support/heap_peak.h"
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
    std::string write(const dos::TreeListingMemory& memory = {}) {
        fs::create_directories(listing().parent_path());
        dos::HostDrive drive(cd());
        result = dos::writeTreeListing(drive, 'e', listing(), memory);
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

// What a listing's sink was handed and kept: the name, size and date of each entry.
struct SeenEntries : dos::ListedEntrySink {
    std::vector<std::tuple<std::string, std::uint64_t, std::int64_t, bool>> entries;
    std::size_t marked = 0;
    void add(const dos::WalkEntry& e) override {
        entries.emplace_back(std::string(e.name), e.size, e.date.localSeconds, e.date.known);
    }
    void mark() override { marked = entries.size(); }
    void backToMark() override { entries.resize(marked); }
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

// Wide directories: the walk sorts only a bounded part of a directory's entries at once and
// reads the directory again for each further part; the listing stays the same byte for byte.

// A folder of a few thousand entries with what makes their order hard: names equal but for
// case, two folders whose names show alike (a control character shows as '?'), many
// subdirectories with contents, hidden names.
void fillWideFolder(const fs::path& folder) {
    for (int i = 0; i < 3000; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", (i * 7919) % 3000);
        rig::writeFile(folder / ("Datei" + std::string(number) + ".zip"), "");
        if (i % 3 == 0) rig::writeFile(folder / ("DATEI" + std::string(number) + ".ZIP"), "");
        if (i % 10 == 0) rig::writeFile(folder / ("Ordner" + std::string(number)) / "innen.txt", "");
        if (i % 500 == 0) rig::writeFile(folder / ("." + std::string(number)), "");
    }
    rig::writeFile(folder / "a\x01" "b" / "eins.txt", "1");
    rig::writeFile(folder / "a\x02" "b" / "zwei.txt", "2");
}

TEST_F(TreeListing, AWideFolderListedInPartsIsListedAlike) {
    fillWideFolder(cd() / "viele");
    const std::string whole = write();
    const dos::TreeListingResult wholeResult = result;
    EXPECT_EQ(wholeResult.lines, 9u + 1 + 3000 + 1000 + 300 * 2 + 2 + 1);

    const std::string start = rig::crlf({"E:\\viele\\a?b", "E:\\viele\\a?b", "E:\\viele\\DATEI0000.ZIP",
                                         "E:\\viele\\Datei0000.zip", "E:\\viele\\Datei0001.zip",
                                         "E:\\viele\\Datei0002.zip", "E:\\viele\\DATEI0003.ZIP"});
    EXPECT_EQ(whole.substr(whole.find("E:\\viele\\"), start.size()), start);
    // Of two folders shown alike, the one the drive gives first is entered.
    const bool eins = whole.find("E:\\viele\\a?b\\eins.txt\r\n") != std::string::npos;
    const bool zwei = whole.find("E:\\viele\\a?b\\zwei.txt\r\n") != std::string::npos;
    EXPECT_NE(eins, zwei);

    // A few hundred entries sorted at a time, and two subdirectories to enter kept a level:
    // the parts merged from a temporary file, or the folder read again for each part.
    for (const fs::path& partsDirectory : {listing().parent_path(), fs::path()}) {
        EXPECT_EQ(write({16 << 10, 1, partsDirectory}), whole) << partsDirectory;
        EXPECT_EQ(result, wholeResult);
    }
}

// A folder of thousands of subdirectories: the entries sorted for its lines become the
// subdirectories to enter without a copy; the listing is the one made when they are copied
// and read again in parts.
// What is kept beside each line, a file's size and date, comes out of a folder sorted in
// parts merged from a temporary file as when it is sorted at once.
TEST_F(TreeListing, SizesAndDatesComeWithTheirLinesFromParts) {
    fillWideFolder(cd() / "viele");
    for (int i = 0; i < 200; ++i) rig::writeFile(cd() / "viele" / ("Gross" + std::to_string(i) + ".bin"), std::string(std::size_t(i), 'g'));
    const auto entries = [&](const dos::TreeListingMemory& memory) {
        SeenEntries seen;
        auto out = dos::createHostFile(dir.path() / "AUSGABE", "AUSGABE");
        dos::listTree(dos::HostDrive(cd()), 'E', *out, &seen, memory);
        return seen.entries;
    };
    const auto whole = entries({});
    EXPECT_EQ(entries({16 << 10, 1, dir.path()}), whole);
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const auto& e) { return std::get<1>(e) == 199 && std::get<3>(e); }));
}

TEST_F(TreeListing, AFolderOfManySubdirectoriesIsListedAlikeHandedOverOrCopied) {
    constexpr int folders = 4000;
    const fs::path many = cd() / "viele";
    fs::create_directories(many);
    for (int i = 0; i < folders; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 2 ? "Ordner%04d" : "ORDNER%04d", i);
        fs::create_directory(many / name);
    }
    rig::writeFile(many / "Ordner0007" / "datei.txt", "d");
    rig::writeFile(many / "zuletzt.txt", "z");

    const std::string handedOver = write();
    EXPECT_EQ(result.lines, 9u + 1 + folders + 1 + 1);
    const std::string seam = rig::crlf({"E:\\viele\\Ordner3999", "E:\\viele\\zuletzt.txt", "E:\\viele\\Ordner0007\\datei.txt"});
    EXPECT_NE(handedOver.find(seam), std::string::npos);
    EXPECT_EQ(write({5 << 20, 16 << 10, {}}), handedOver);
}

// 150,000 entries in one folder: the listing holds at most the part it sorts at once (here
// 5 MiB), never all of the folder's names.
TEST_F(TreeListing, AWideFolderIsListedInBoundedMemory) {
    constexpr int entries = 150'000;
    fs::create_directories(cd() / "viele");
    const int folder = ::open((cd() / "viele").c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (int i = 0; i < entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "eintrag-%06d.dat", i);
        ::close(::openat(folder, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    ::close(folder);
    fs::create_directories(listing().parent_path());
    const dos::HostDrive drive(cd());
    const auto peak = rig::peakHeapGrowth([&] { result = dos::writeTreeListing(drive, 'E', listing(), {5 << 20, 1 << 20, {}}); });
    if (!peak) GTEST_SKIP() << "the heap is counted only in builds with the address sanitizer";
    EXPECT_EQ(result.lines, 9u + 1 + entries);
    EXPECT_LT(*peak, std::size_t(8) << 20);
    const std::string text = rig::readFile(listing());
    EXPECT_NE(text.find("E:\\viele\\eintrag-000000.dat\r\nE:\\viele\\eintrag-000001.dat\r\n"), std::string::npos);
    EXPECT_NE(text.find("E:\\viele\\eintrag-149999.dat\r\n"), std::string::npos);
}

TEST_F(TreeListing, UnreadableRootThrows) {
    dos::HostDrive drive(dir.path() / "fehlt");
    EXPECT_THROW(dos::writeTreeListing(drive, 'E', dir.path() / "LISTE"), dos::Error);
    EXPECT_FALSE(fs::exists(dir.path() / "LISTE"));
}

}  // namespace

// A file's date comes out of the sorted folder as the drive gave it, whatever it is: before
// 1970, far ahead, west of UTC, on a folder sorted at once and on one sorted in parts.
TEST_F(TreeListing, DatesComeOutOfTheSortAsTheDriveGaveThem) {
    ::setenv("TZ", "XST+5", 1);  // five hours west of UTC
    ::tzset();
    const std::time_t times[] = {-2000000000, -1, 0, 1700000000, 13000000000};  // within what ext4 keeps
    const fs::path folder = cd() / "zeiten";
    fillWideFolder(folder);
    for (std::size_t i = 0; i < std::size(times); ++i) {
        const fs::path file = folder / ("Zeit" + std::to_string(i) + ".txt");
        rig::writeFile(file, "z");
        const timespec both[2] = {{times[i], 0}, {times[i], 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), both, 0), 0);
    }
    struct Dates : dos::ListedEntrySink {
        std::vector<std::pair<std::string, dos::EntryDate>> seen;
        void add(const dos::WalkEntry& e) override {
            if (std::string_view(e.name).starts_with("Zeit")) seen.emplace_back(std::string(e.name), e.date);
        }
        void mark() override {}
        void backToMark() override {}
    };
    for (const dos::TreeListingMemory& memory : {dos::TreeListingMemory{}, dos::TreeListingMemory{16 << 10, 1, dir.path()}}) {
        Dates dates;
        auto out = dos::createHostFile(dir.path() / "AUSGABE", "AUSGABE");
        dos::listTree(dos::HostDrive(cd()), 'E', *out, &dates, memory);
        ASSERT_EQ(dates.seen.size(), std::size(times));
        for (std::size_t i = 0; i < std::size(times); ++i) {
            EXPECT_EQ(dates.seen[i].first, "Zeit" + std::to_string(i) + ".txt");
            EXPECT_EQ(dates.seen[i].second, dos::entryDateOfHostTime(times[i])) << dos::iso8601(dates.seen[i].second);
            EXPECT_EQ(dates.seen[i].second.utcOffsetMinutes, -5 * 60);
        }
    }
}
