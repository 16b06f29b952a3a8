// CD images as drives: images are made at run time with genisoimage from real directory
// trees, then read through the drive interface.

#include "dos/image_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "dos/errors.h"
#include "dos/host_drive.h"
#include "dos/tree_listing.h"
#include "support/disc_dumps.h"
#include "support/iso_builder.h"
#include "support/rig.h"

namespace fs = std::filesystem;

namespace {

bool haveGenisoimage() { return std::system("command -v genisoimage >/dev/null 2>&1") == 0; }

// Makes `image` from `tree`; options such as "-R -J" choose the name extensions.
void makeImage(const fs::path& tree, const fs::path& image, const std::string& options) {
    std::string command = "genisoimage -quiet -input-charset utf-8 " + options + " -o '" + image.string() + "' '" +
                          tree.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string bytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string data(n, '\0');
    for (auto& c : data) c = char(random());
    return data;
}

std::string readAll(dos::Reader& reader, std::size_t chunk) {
    std::string data, buffer(chunk, '\0');
    while (std::size_t n = reader.read(buffer.data(), buffer.size())) data.append(buffer, 0, n);
    return data;
}

std::vector<std::string> names(const std::vector<dos::Entry>& entries) {
    std::vector<std::string> result;
    for (const auto& e : entries) result.push_back(e.name + (e.directory ? "/" : "") + (e.symlink ? "@" : ""));
    std::sort(result.begin(), result.end());
    return result;
}

// Every path below `dir`, directories with a trailing '/', sorted: a whole tree to compare.
void walk(const dos::Drive& drive, const dos::DrivePath& dir, std::vector<std::string>& out) {
    for (const auto& e : drive.list(dir)) {
        std::string path;
        for (const auto& c : dir) path += c + "\\";
        out.push_back(path + e.name + (e.directory ? "\\" : ""));
        if (e.directory) {
            auto child = dir;
            child.push_back(e.name);
            walk(drive, child, out);
        }
    }
}

std::vector<std::string> tree(const dos::Drive& drive) {
    std::vector<std::string> out;
    walk(drive, {}, out);
    std::sort(out.begin(), out.end());
    return out;
}

class ImageDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveGenisoimage()) GTEST_SKIP() << "genisoimage is not installed";
    }

    fs::path dir(const std::string& name) {
        fs::path d = temp.path() / name;
        fs::create_directories(d);
        return d;
    }
    // A small BBS-style CD: nested directories, FILES.BBS in two of them, a file over one block.
    fs::path bbsTree() {
        fs::path t = dir("cd");
        rig::writeFile(t / "Games" / "Doom" / "Doom.zip", bigFile);
        rig::writeFile(t / "Games" / "FILES.BBS", "DOOM.ZIP   Ein Spiel\r\n");
        rig::writeFile(t / "Tools" / "FILES.BBS", "PKZIP.EXE  Packer\r\n");
        rig::writeFile(t / "Tools" / "pkzip.exe", "MZ");
        rig::writeFile(t / "README", "x");
        rig::writeFile(t / "Über alles.txt", "y");
        fs::create_directories(t / "Leer");
        return t;
    }

    rig::TempDir temp;
    const std::string bigFile = bytes(150'000, 7);  // 74 blocks, over two read buffers
};

TEST_F(ImageDriveTest, NamesComeFromRockRidgeElseJolietElseIso9660) {
    fs::path t = bbsTree();
    fs::create_symlink("README", t / "Verweis");
    struct Case {
        std::string options;
        std::vector<std::string> root;
    };
    const std::string ueber = dos::cp437("Über alles.txt");
    const std::vector<Case> cases = {
        {"-R -J", {"Games/", "Leer/", "README", "Tools/", "Verweis@", ueber}},
        {"-R", {"Games/", "Leer/", "README", "Tools/", "Verweis@", ueber}},
        {"-J", {"Games/", "Leer/", "README", "Tools/", ueber}},
        {"", {"GAMES/", "LEER/", "README", "TOOLS/", "__BER_AL.TXT"}},  // Ü is two bytes of UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("genisoimage " + c.options);
        fs::path image = temp.path() / "cd.iso";
        makeImage(t, image, c.options);
        dos::ImageDrive drive(image);
        ASSERT_TRUE(drive.ready());
        EXPECT_EQ(names(drive.list({})), c.root);
        auto games = c.root[0].substr(0, c.root[0].size() - 1);
        auto doom = c.options.empty() ? std::string("DOOM") : std::string("Doom");
        auto file = drive.stat({games, doom, c.options.empty() ? "DOOM.ZIP" : "Doom.zip"});
        ASSERT_TRUE(file.has_value());
        EXPECT_FALSE(file->directory);
        EXPECT_EQ(file->size, bigFile.size());
        EXPECT_FALSE(drive.stat({games, "nicht da"}).has_value());
    }
}

// A Rock Ridge or Joliet name is the image maker's to choose: a line end or a backslash in
// it shows as '?', so one entry stays one listing line and names no other path. (Joliet
// makers already replace such characters; Rock Ridge keeps them.)
TEST_F(ImageDriveTest, NamesThatWouldBreakALineShowQuestionMarks) {
    fs::path t = dir("cd");
    rig::writeFile(t / "B\r\nC:\\PRIVATE\\DOOM.ZIP", "x");
    rig::writeFile(t / "tab\there", "y");
    for (const std::string options : {"-R", "-R -J"}) {
        SCOPED_TRACE("genisoimage " + options);
        fs::path image = temp.path() / "cd.iso";
        makeImage(t, image, options);
        dos::ImageDrive drive(image);
        ASSERT_TRUE(drive.ready());
        EXPECT_EQ(names(drive.list({})), (std::vector<std::string>{"B??C:?PRIVATE?DOOM.ZIP", "tab?here"}));
        EXPECT_TRUE(drive.stat({"B??C:?PRIVATE?DOOM.ZIP"}).has_value());
    }
}

// The listing F8 writes: the same lines as for the directory the image was made from.
TEST_F(ImageDriveTest, ListingMatchesTheDirectoryItWasMadeFrom) {
    struct Case {
        std::string options;
        bool plainNames;  // ISO 9660 names only: the tree keeps to upper-case 8.3 names
    };
    const std::vector<Case> cases = {{"-R -J -hide-rr-moved", false}, {"-J", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("genisoimage " + c.options);
        fs::path t = temp.path() / ("tree" + std::to_string(&c - cases.data()));
        if (c.plainNames) {
            rig::writeFile(t / "GAMES" / "DOOM" / "DOOM.ZIP", bigFile);
            rig::writeFile(t / "GAMES" / "FILES.BBS", "DOOM.ZIP   Ein Spiel\r\n");
            rig::writeFile(t / "TOOLS" / "FILES.BBS", "PKZIP.EXE  Packer\r\n");
            rig::writeFile(t / "README", "x");
        } else {
            fs::rename(bbsTree(), t);
        }
        if (c.options.starts_with("-R")) {
            // Deeper than ISO 9660 allows: Rock Ridge moves such directories and links them back.
            rig::writeFile(t / "a" / "b" / "c" / "d" / "e" / "f" / "g" / "h" / "i" / "j" / "tief.txt", "z");
            fs::create_symlink("README", t / "Verweis");
        }
        fs::path image = temp.path() / "cd.iso";
        makeImage(t, image, c.options);

        const auto imageLines = dos::writeTreeListing(dos::ImageDrive(image), 'E', temp.path() / "BILD").lines;
        const auto treeLines = dos::writeTreeListing(dos::HostDrive(t), 'E', temp.path() / "BAUM").lines;
        EXPECT_EQ(imageLines, treeLines);
        EXPECT_EQ(rig::readFile(temp.path() / "BILD"), rig::readFile(temp.path() / "BAUM"));
    }
}

// What F8, F2, F4 and F5 ask of a drive, asked of a drive letter mapped to an image.
TEST_F(ImageDriveTest, TheDosServicesWorkOnAnImageLetter) {
    fs::path t = bbsTree();
    rig::writeFile(t / "dsinfo" / "dskat.txt", "k");
    fs::path image = temp.path() / "cd.iso";
    makeImage(t, image, "-R -J");
    rig::writeFile(temp.path() / "kaputt.iso", "kein Abbild");
    dos::DriveTable table;
    table.map('F', image.string());
    table.map('G', (temp.path() / "kaputt.iso").string());
    dos::Dos services{dos::Drives(table)};

    EXPECT_TRUE(services.driveReady('F'));
    EXPECT_EQ(services.freeBytes('F'), 0u);
    EXPECT_EQ(services.totalBytes('F'), fs::file_size(image));
    EXPECT_EQ(services.findFirst("F:\\*.*").size(), 6u);
    EXPECT_TRUE(services.exists("f:\\DSINFO\\DSKAT.TXT"));
    EXPECT_FALSE(services.exists("F:\\dskat.txt"));
    EXPECT_EQ(services.findFirst("F:\\TOOLS\\FILES.BBS").size(), 1u);
    EXPECT_EQ(readAll(*services.openRead("F:\\GAMES\\DOOM\\DOOM.ZIP"), 4096), bigFile);
    EXPECT_THROW(services.create("F:\\NEU.TXT"), dos::Error);
    EXPECT_THROW(services.openRead("F:\\GAMES\\QUAKE.ZIP"), dos::Error);

    EXPECT_FALSE(services.driveReady('G'));
    EXPECT_TRUE(services.findFirst("G:\\*.*").empty());
    EXPECT_EQ(services.totalBytes('G'), 0u);
}

TEST_F(ImageDriveTest, FilesAreReadByteExactInAnyChunkSize) {
    fs::path t = bbsTree();
    rig::writeFile(t / "leer.txt", "");
    rig::writeFile(t / "block.bin", bytes(2048, 3));
    fs::path image = temp.path() / "cd.iso";
    makeImage(t, image, "-R");
    dos::ImageDrive drive(image);

    auto doom = drive.openRead({"Games", "Doom", "Doom.zip"});
    EXPECT_EQ(doom->size(), bigFile.size());
    EXPECT_EQ(readAll(*doom, 4096), bigFile);
    EXPECT_EQ(readAll(*drive.openRead({"Games", "Doom", "Doom.zip"}), 1000), bigFile);
    EXPECT_EQ(readAll(*drive.openRead({"block.bin"}), 4096), bytes(2048, 3));
    EXPECT_EQ(readAll(*drive.openRead({"leer.txt"}), 4096), "");
    EXPECT_THROW(drive.openRead({"Games"}), dos::Error);
    EXPECT_THROW(drive.openRead({"fehlt.txt"}), dos::Error);
}

TEST_F(ImageDriveTest, IsReadOnlyWithoutFreeSpaceAndSizedLikeTheImage) {
    fs::path image = temp.path() / "cd.iso";
    makeImage(bbsTree(), image, "-R");
    dos::ImageDrive drive(image);
    EXPECT_TRUE(drive.readOnly());
    EXPECT_EQ(drive.freeBytes(), 0u);
    EXPECT_EQ(drive.totalBytes(), fs::file_size(image));
    auto expectReadOnly = [](const auto& write) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const dos::Error& e) {
            EXPECT_EQ(e.reason(), dos::cp437("Laufwerk schreibgeschützt"));
        }
    };
    expectReadOnly([&] { drive.create({"neu.txt"}); });
    expectReadOnly([&] { drive.makeDirectory({"NEU"}); });
    expectReadOnly([&] { drive.remove({"README"}); });
    EXPECT_TRUE(drive.stat({"README"}).has_value());
}

TEST_F(ImageDriveTest, AnythingButAReadableImageIsNotReady) {
    fs::path good = temp.path() / "cd.iso";
    makeImage(bbsTree(), good, "-R");
    const std::string image = rig::readFile(good);
    struct Case {
        std::string name;
        std::string content;  // empty name: no file at all
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"leer.iso", ""},
        {"text.iso", "Dies ist kein Abbild einer CD.\r\n"},
        {"kopf.iso", image.substr(0, 16 * 2048 + 100)},      // cut inside the volume descriptor
        {"ohne_wurzel.iso", image.substr(0, 18 * 2048)},      // descriptors, but no root directory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.empty() ? "missing" : c.name);
        fs::path path = temp.path() / (c.name.empty() ? "fehlt.iso" : c.name);
        if (!c.name.empty()) rig::writeFile(path, c.content);
        dos::ImageDrive drive(path);
        EXPECT_FALSE(drive.ready());
        EXPECT_FALSE(drive.stat({}).has_value());
        EXPECT_THROW(drive.list({}), dos::Error);
        EXPECT_THROW(drive.openRead({"README"}), dos::Error);
        EXPECT_EQ(drive.totalBytes(), 0u);
    }
    dos::ImageDrive directory(temp.path());
    EXPECT_FALSE(directory.ready());
}

TEST_F(ImageDriveTest, ATruncatedImageGivesReadErrors) {
    fs::path good = temp.path() / "cd.iso";
    makeImage(bbsTree(), good, "-R");
    // Keep the directories, lose the end of the biggest file.
    const std::string image = rig::readFile(good);
    const std::size_t doomAt = image.find(bigFile.substr(0, 64));
    ASSERT_NE(doomAt, std::string::npos);
    fs::path cut = temp.path() / "cut.iso";
    rig::writeFile(cut, image.substr(0, doomAt + 70'000));
    dos::ImageDrive drive(cut);
    ASSERT_TRUE(drive.ready());
    EXPECT_EQ(names(drive.list({"Games"})), (std::vector<std::string>{"Doom/", "FILES.BBS"}));
    auto reader = drive.openRead({"Games", "Doom", "Doom.zip"});
    EXPECT_THROW(readAll(*reader, 4096), dos::Error);
}

TEST_F(ImageDriveTest, DamagedDirectoriesNeverCrashOrLoop) {
    fs::path t = bbsTree();
    fs::path good = temp.path() / "cd.iso";
    makeImage(t, good, "-R -J");
    const std::string image = rig::readFile(good);
    std::mt19937 random(42);
    // Scribble over the volume descriptors, path tables and directories.
    for (int round = 0; round < 60; ++round) {
        std::string damaged = image;
        for (int i = 0; i < 40; ++i) {
            std::size_t at = 16 * 2048 + random() % (24 * 2048);
            damaged[at] = char(random());
        }
        fs::path path = temp.path() / ("damaged" + std::to_string(round) + ".iso");
        rig::writeFile(path, damaged);
        dos::ImageDrive drive(path);
        if (!drive.ready()) continue;
        try {
            for (const auto& p : tree(drive)) {
                if (p.back() == '\\') continue;
                dos::DrivePath file;
                std::size_t from = 0;
                for (std::size_t at; (at = p.find('\\', from)) != std::string::npos; from = at + 1)
                    file.push_back(p.substr(from, at - from));
                file.push_back(p.substr(from));
                auto reader = drive.openRead(file);
                readAll(*reader, 4096);
            }
        } catch (const dos::Error&) {
        }
    }
}

// Files looked up folder after folder, in any order, more folders than the drive keeps
// listings of, and among them a folder larger than all it keeps: each file is the right one.
TEST_F(ImageDriveTest, FilesOfManyFoldersAreFoundInAnyOrder) {
    fs::path t = dir("cd");
    std::vector<std::pair<dos::DrivePath, std::string>> files;
    for (int area = 0; area < 4; ++area)
        for (int folder = 0; folder < 12; ++folder) {
            const std::string a = "Gebiet" + std::to_string(area), f = "Ordner" + std::to_string(folder);
            rig::writeFile(t / a / f / "FILES.BBS", a + f);
            files.push_back({{a, f, "FILES.BBS"}, a + f});
        }
    const std::string longName(50, 'n');
    for (int i = 0; i < 40'000; ++i) rig::writeFile(t / "Gross" / (std::to_string(i) + longName), "");  // unlike in 8 letters
    rig::writeFile(t / "Gross" / "FILES.BBS", "gross");
    files.push_back({{"Gross", "FILES.BBS"}, "gross"});
    fs::path image = temp.path() / "cd.iso";
    makeImage(t, image, "-R");
    fs::remove_all(t);

    dos::ImageDrive drive(image);
    std::mt19937 random(5);
    for (int round = 0; round < 3; ++round) {
        std::shuffle(files.begin(), files.end(), random);
        for (const auto& [file, content] : files) {
            SCOPED_TRACE(content);
            ASSERT_TRUE(drive.stat(file).has_value());
            EXPECT_EQ(readAll(*drive.openRead(file), 4096), content);
        }
    }
    EXPECT_EQ(drive.list({"Gross"}).size(), 40'001u);
}

// A directory record pointing back at the root, as a damaged image may have it: listed,
// not entered.
TEST_F(ImageDriveTest, ADirectoryLeadingBackUpIsListedNotEntered) {
    fs::path t = dir("cd");
    rig::writeFile(t / "GAMES" / "DOOM.ZIP", "d");
    rig::writeFile(t / "README", "r");
    fs::path good = temp.path() / "cd.iso";
    makeImage(t, good, "");
    std::string image = rig::readFile(good);
    const std::size_t rootRecord = 16 * 2048 + 156;
    const std::string rootBlock = image.substr(rootRecord + 2, 4);
    const std::size_t rootAt = std::size_t(std::uint8_t(rootBlock[0]) | std::uint8_t(rootBlock[1]) << 8) * 2048;
    const std::size_t name = image.find("GAMES", rootAt);
    ASSERT_LT(name, rootAt + 2048);
    image.replace(name - 33 + 2, 4, rootBlock);
    fs::path looped = temp.path() / "looped.iso";
    rig::writeFile(looped, image);

    const auto result = dos::writeTreeListing(dos::ImageDrive(looped), 'E', temp.path() / "LISTE");
    EXPECT_EQ(rig::readFile(temp.path() / "LISTE"), rig::crlf({"E:\\GAMES", "E:\\README"}));
    EXPECT_EQ(result.unreadableFolders, 0u);
}

// Directories whose records point at the next level's two directories from both of them:
// 2^40 paths through 81 directories. Each directory is entered once, from the first record
// in listing order that leads to it; the others are listed only.
TEST_F(ImageDriveTest, DirectoriesSharedBetweenRecordsAreEnteredOnce) {
    constexpr int levels = 40;
    rig::IsoBuilder iso;
    std::vector<std::size_t> above{0};
    for (int level = 1; level <= levels; ++level) {
        const std::size_t a = iso.addDirectory(), b = iso.addDirectory();
        for (std::size_t parent : above) {
            iso.link(parent, "A", a);
            iso.link(parent, "B", b);
        }
        iso.addFile(a, "F" + std::to_string(level), "x");
        above = {a, b};
    }
    fs::path image = temp.path() / "netz.iso";
    rig::writeFile(image, iso.image());
    ASSERT_LT(fs::file_size(image), 600'000u);

    const auto result = dos::writeTreeListing(dos::ImageDrive(image), 'E', temp.path() / "LISTE");
    // The root's two lines, then per level: the A directory's three and the B one's two; the
    // last level has one file.
    EXPECT_EQ(result.lines, 2u + 5u * (levels - 1) + 1u);
    EXPECT_EQ(result.unreadableFolders, 0u);
    const std::string listing = rig::readFile(temp.path() / "LISTE");
    const std::string start = rig::crlf({"E:\\A", "E:\\B", "E:\\A\\A", "E:\\A\\B", "E:\\A\\F1"});
    EXPECT_EQ(listing.substr(0, start.size()), start);
    EXPECT_NE(listing.find("E:\\A\\B\\A\r\n"), std::string::npos);     // listed below B as well,
    EXPECT_EQ(listing.find("E:\\A\\B\\A\\"), std::string::npos);       // entered below A only
    EXPECT_EQ(listing.find("E:\\B\\A\\"), std::string::npos);
}

// A chain of 20,000 directories: the listing goes 64 names deep, is written, and says that
// the folder below is missing.
TEST_F(ImageDriveTest, AChainDeeperThanTheListingGoesIsCutAndCounted) {
    constexpr std::size_t depth = 20'000;
    rig::IsoBuilder iso;
    for (std::size_t level = 1; level <= depth; ++level) iso.link(level - 1, "D", iso.addDirectory());
    fs::path image = temp.path() / "kette.iso";
    rig::writeFile(image, iso.image());

    const auto result = dos::writeTreeListing(dos::ImageDrive(image), 'E', temp.path() / "LISTE");
    EXPECT_EQ(result.lines, dos::treeListingDepth);
    EXPECT_EQ(result.unreadableFolders, 1u);
    std::string deepest = "E:";
    for (std::size_t level = 0; level < dos::treeListingDepth; ++level) deepest += "\\D";
    EXPECT_EQ(result.firstUnreadable, deepest);
    const std::string listing = rig::readFile(temp.path() / "LISTE");
    EXPECT_TRUE(listing.ends_with(deepest + "\r\n"));
}

// A wide folder of a damaged image, sorted a few hundred entries at a time and with two
// subdirectories to enter kept at a time, is listed as when sorted at once: records in no
// order, names equal but for case, one name for two folders (the first record's entered),
// two names for one folder (entered once).
TEST_F(ImageDriveTest, AWideFolderListedInPartsIsListedAlike) {
    rig::IsoBuilder iso;
    const std::size_t wide = iso.addDirectory();
    iso.link(0, "VIELE", wide);
    for (int i = 0; i < 3000; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", (i * 7919) % 3000);
        iso.addFile(wide, "DATEI" + std::string(number) + ".ZIP", "");
        if (i % 3 == 0) iso.addFile(wide, "datei" + std::string(number) + ".zip", "");
        if (i % 10 == 0) {
            const std::size_t folder = iso.addDirectory();
            iso.link(wide, "ORDNER" + std::string(number), folder);
            iso.addFile(folder, "INNEN.TXT", "i");
        }
    }
    const std::size_t first = iso.addDirectory(), second = iso.addDirectory(), shared = iso.addDirectory();
    iso.addFile(first, "EINS", "");
    iso.addFile(second, "ZWEI", "");
    iso.addFile(shared, "DREI", "");
    iso.link(wide, "DOPPELT", first);
    iso.link(wide, "DOPPELT", second);
    iso.link(wide, "X1", shared);
    iso.link(wide, "X2", shared);
    const fs::path image = temp.path() / "viele.iso";
    rig::writeFile(image, iso.image());

    const dos::ImageDrive drive(image);
    const auto whole = dos::writeTreeListing(drive, 'E', temp.path() / "GANZ");
    const auto inParts = dos::writeTreeListing(drive, 'E', temp.path() / "TEILE", {16 << 10, 1, temp.path()});
    EXPECT_EQ(inParts, whole);
    EXPECT_EQ(dos::writeTreeListing(drive, 'E', temp.path() / "WIEDER", {16 << 10, 1, {}}), whole);
    EXPECT_EQ(rig::readFile(temp.path() / "WIEDER"), rig::readFile(temp.path() / "GANZ"));
    EXPECT_EQ(whole.lines, 1u + 3000 + 1000 + 300 * 2 + 2 + 1 + 2 + 1);
    const std::string listing = rig::readFile(temp.path() / "GANZ");
    EXPECT_EQ(rig::readFile(temp.path() / "TEILE"), listing);
    const std::string start = rig::crlf({"E:\\VIELE", "E:\\VIELE\\DATEI0000.ZIP", "E:\\VIELE\\datei0000.zip",
                                         "E:\\VIELE\\DATEI0001.ZIP", "E:\\VIELE\\DATEI0002.ZIP",
                                         "E:\\VIELE\\DATEI0003.ZIP", "E:\\VIELE\\datei0003.zip"});
    EXPECT_EQ(listing.substr(0, start.size()), start);
    EXPECT_NE(listing.find("E:\\VIELE\\DOPPELT\\EINS\r\n"), std::string::npos);
    EXPECT_EQ(listing.find("ZWEI"), std::string::npos);
    EXPECT_NE(listing.find("E:\\VIELE\\X1\\DREI\r\n"), std::string::npos);
    EXPECT_EQ(listing.find("E:\\VIELE\\X2\\"), std::string::npos);
}

// A wide folder whose records come in the listing's order, or nearly, is listed while it is
// read, a few hundred entries at a time; one whose order turns out otherwise only late has
// what was listed early taken back and is listed from sorted parts. Whatever the order, the
// listing and the entries its sink keeps are those of the folder sorted at once.
TEST_F(ImageDriveTest, AWideFolderInOrderIsListedAsItIsRead) {
    constexpr int files = 2000;
    const struct {
        const char* order;
        int (*number)(int);
    } cases[] = {
        {"in order", [](int i) { return i; }},
        {"neighbours swapped", [](int i) { return i ^ 1; }},
        {"one far out of place, last", [](int i) { return i == files - 1 ? 5 : i + (i >= 5); }},
        {"the second half reversed", [](int i) { return i < files / 2 ? i : files - 1 - (i - files / 2); }},
    };
    struct Kept : dos::ListedEntrySink {
        std::vector<std::pair<std::string, std::uint64_t>> entries;
        std::size_t marked = 0;
        void add(const dos::WalkEntry& e) override { entries.emplace_back(std::string(e.name), e.size); }
        void mark() override { marked = entries.size(); }
        void backToMark() override { entries.resize(marked); }
    };
    for (const auto& c : cases) {
        rig::IsoBuilder iso;
        const std::size_t wide = iso.addDirectory();
        iso.link(0, "VIELE", wide);
        for (int i = 0; i < files; ++i) {
            char name[16];
            const int number = c.number(i);
            std::snprintf(name, sizeof name, "DATEI%04d.ZIP", number);
            iso.addFile(wide, name, std::string(std::size_t(number % 7), 'd'));
            if (number % 100 == 0) {
                const std::size_t folder = iso.addDirectory();
                std::snprintf(name, sizeof name, "DATEI%04dA", number);
                iso.link(wide, name, folder);
                iso.addFile(folder, "INNEN.TXT", "i");
            }
        }
        const fs::path image = temp.path() / "viele.iso";
        rig::writeFile(image, iso.image());
        const dos::ImageDrive drive(image);
        const auto list = [&](const char* name, const dos::TreeListingMemory& memory) {
            Kept kept;
            auto out = dos::createHostFile(temp.path() / name, name);
            EXPECT_EQ(dos::listTree(drive, 'E', *out, &kept, memory).lines, 1u + files + 20 * 2) << c.order;
            out->commit();
            return std::make_pair(rig::readFile(temp.path() / name), kept.entries);
        };
        const auto whole = list("GANZ", {});
        EXPECT_EQ(list("TEILE", {16 << 10, 1, temp.path()}), whole) << c.order;
        const std::string start = rig::crlf({"E:\\VIELE", "E:\\VIELE\\DATEI0000.ZIP", "E:\\VIELE\\DATEI0000A",
                                             "E:\\VIELE\\DATEI0001.ZIP"});
        EXPECT_EQ(whole.first.substr(0, start.size()), start) << c.order;
        EXPECT_NE(whole.first.find("E:\\VIELE\\DATEI1900A\\INNEN.TXT\r\n"), std::string::npos) << c.order;
    }
}

TEST_F(ImageDriveTest, AnotherImagePutInPlaceIsAnotherDisc) {
    fs::path image = temp.path() / "cd.iso";
    dos::ImageDrive drive(image);
    EXPECT_FALSE(drive.ready());

    fs::path first = dir("first"), second = dir("second");
    rig::writeFile(first / "EINS.TXT", "1");
    rig::writeFile(second / "ZWEI.TXT", "22");
    makeImage(first, temp.path() / "staged.iso", "-R");
    fs::rename(temp.path() / "staged.iso", image);
    ASSERT_TRUE(drive.ready());
    EXPECT_EQ(names(drive.list({})), std::vector<std::string>{"EINS.TXT"});
    auto stillOpen = drive.openRead({"EINS.TXT"});

    makeImage(second, temp.path() / "staged.iso", "-R");
    fs::rename(temp.path() / "staged.iso", image);
    ASSERT_TRUE(drive.ready());  // where the change is noticed, as with a real drive
    EXPECT_EQ(names(drive.list({})), std::vector<std::string>{"ZWEI.TXT"});
    EXPECT_EQ(readAll(*drive.openRead({"ZWEI.TXT"}), 10), "22");
    EXPECT_EQ(readAll(*stillOpen, 10), "1");
}

// A BIN/CUE pair made from an image in each track mode: the same listing and the same bytes.
TEST_F(ImageDriveTest, ACueSheetIsReadInEachDataTrackMode) {
    fs::path iso = temp.path() / "cd.iso";
    makeImage(bbsTree(), iso, "-R -J");
    const std::string image = rig::readFile(iso);
    dos::writeTreeListing(dos::ImageDrive(iso), 'E', temp.path() / "ISO");
    struct Case {
        std::string mode;
        std::string bin;
    };
    const std::vector<Case> cases = {{"MODE1/2048", image},
                                     {"MODE1/2352", rig::rawSectors(image, rig::Sectors::mode1Raw)},
                                     {"MODE2/2352", rig::rawSectors(image, rig::Sectors::mode2Form1Raw)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::path disc = dir("bincue-" + std::to_string(&c - cases.data()));
        rig::writeFile(disc / "Spiele CD.bin", c.bin);
        rig::writeFile(disc / "Spiele CD.cue", rig::cueSheet("Spiele CD.bin", c.mode));
        dos::ImageDrive drive(disc / "Spiele CD.cue");
        ASSERT_TRUE(drive.ready());
        dos::writeTreeListing(drive, 'E', temp.path() / "CUE");
        EXPECT_EQ(rig::readFile(temp.path() / "CUE"), rig::readFile(temp.path() / "ISO"));
        EXPECT_EQ(readAll(*drive.openRead({"Games", "Doom", "Doom.zip"}), 4096), bigFile);
        EXPECT_EQ(readAll(*drive.openRead({"Games", "Doom", "Doom.zip"}), 1000), bigFile);
    }
}

// Cue sheets and Nero images that cannot be read are a drive that is not ready, or give
// read errors; none crashes or hangs, and no file but those beside the sheet is read.
TEST_F(ImageDriveTest, BrokenCueSheetsAndNeroImagesAreNotReady) {
    fs::path iso = temp.path() / "cd.iso";
    makeImage(bbsTree(), iso, "-R");
    const std::string raw = rig::rawSectors(rig::readFile(iso), rig::Sectors::mode1Raw);
    fs::path disc = dir("disc");
    rig::writeFile(temp.path() / "fremd.bin", raw);
    ASSERT_EQ(::mkfifo((disc / "rohr.bin").c_str(), 0600), 0);
    rig::writeFile(disc / "kurz.bin", raw.substr(0, 17 * 2352));
    fs::create_symlink(temp.path() / "fremd.bin", disc / "verweis.bin");
    const std::size_t doomAt = rig::readFile(iso).find(bigFile.substr(0, 64));
    ASSERT_NE(doomAt, std::string::npos);
    rig::writeFile(disc / "halb.bin", raw.substr(0, (doomAt / 2048 + 10) * 2352));
    struct Case {
        std::string name, content;
        bool readable;  // ready, but reading files gives errors
    };
    const std::vector<Case> cases = {
        {"fehlt.cue", rig::cueSheet("fehlt.bin", "MODE1/2352"), false},
        {"fremd.cue", rig::cueSheet("../fremd.bin", "MODE1/2352"), false},
        {"absolut.cue", rig::cueSheet((temp.path() / "fremd.bin").string(), "MODE1/2352"), false},
        {"rohr.cue", rig::cueSheet("rohr.bin", "MODE1/2352"), false},
        {"kurz.cue", rig::cueSheet("kurz.bin", "MODE1/2352"), false},
        {"leer.cue", "", false},
        {"audio.cue", rig::cueSheet("halb.bin", "AUDIO"), false},
        {"xa.cue", rig::cueSheet("halb.bin", "MODE2/2336"), false},
        {"verweis.cue", rig::cueSheet("verweis.bin", "MODE1/2352"), false},
        {"halb.cue", rig::cueSheet("halb.bin", "MODE1/2352"), true},
        {"kaputt.nrg", raw.substr(0, 40 * 2352) + "NER5" + std::string(8, '\x7f'), false},
        {"leer.nrg", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig::writeFile(disc / c.name, c.content);
        dos::ImageDrive drive(disc / c.name);
        if (!c.readable) {
            EXPECT_FALSE(drive.ready());
            EXPECT_THROW(drive.list({}), dos::Error);
            continue;
        }
        ASSERT_TRUE(drive.ready());
        try {
            EXPECT_EQ(readAll(*drive.openRead({"Games", "Doom", "Doom.zip"}), 4096), bigFile);
            ADD_FAILURE() << "the end of the file was read";
        } catch (const dos::Error& e) {
            EXPECT_EQ(e.reason(), "Lesefehler");
        }
    }
}

// The FILE line names the BIN file: found beside the sheet, case-blind as every DOS name,
// with any name. A file of the sheet's own name beside it is never read, whatever it is.
TEST_F(ImageDriveTest, ASheetReadsTheFileItNamesBesideIt) {
    fs::path iso = temp.path() / "cd.iso";
    makeImage(bbsTree(), iso, "-R -J");
    const std::string bin = rig::rawSectors(rig::readFile(iso), rig::Sectors::mode1Raw);
    dos::writeTreeListing(dos::ImageDrive(iso), 'E', temp.path() / "ISO");
    fs::path other = dir("other");
    rig::writeFile(other / "NUR.TXT", "x");
    makeImage(other, temp.path() / "other.iso", "-R");
    rig::writeFile(temp.path() / "other.bin", rig::rawSectors(rig::readFile(temp.path() / "other.iso"), rig::Sectors::mode1Raw));

    enum class Beside { nothing, linkToAnotherDisc, fifo };
    struct Case {
        std::string sheet, fileLine, binName;
        Beside beside;
    };
    const std::vector<Case> cases = {
        {"b.cue", "a.bin", "a.bin", Beside::linkToAnotherDisc},
        {"b.cue", "a.bin", "a.bin", Beside::fifo},
        {"disc.cue", "Disc (Track 1).bin", "Disc (Track 1).bin", Beside::nothing},
        {"game.cue", "GAME.BIN", "game.bin", Beside::nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileLine + " for " + c.binName);
        fs::path disc = dir("sheet-" + std::to_string(&c - cases.data()));
        rig::writeFile(disc / c.binName, bin);
        rig::writeFile(disc / c.sheet, rig::cueSheet(c.fileLine, "MODE1/2352"));
        const fs::path sameName = disc / fs::path(c.sheet).replace_extension(".bin");
        if (c.beside == Beside::linkToAnotherDisc) fs::create_symlink(temp.path() / "other.bin", sameName);
        if (c.beside == Beside::fifo) {
            ASSERT_EQ(::mkfifo(sameName.c_str(), 0600), 0);
        }
        dos::ImageDrive drive(disc / c.sheet);
        ASSERT_TRUE(drive.ready());
        dos::writeTreeListing(drive, 'E', temp.path() / "CUE");
        EXPECT_EQ(rig::readFile(temp.path() / "CUE"), rig::readFile(temp.path() / "ISO"));
    }
}

// A Nero image in each sector format, with a CD text chunk longer than the footer's track
// chunks ever are before them: the same listing and the same bytes as the image.
TEST_F(ImageDriveTest, ANeroImageIsReadInEachSectorFormat) {
    fs::path iso = temp.path() / "cd.iso";
    makeImage(bbsTree(), iso, "-R -J");
    dos::writeTreeListing(dos::ImageDrive(iso), 'E', temp.path() / "ISO");
    const std::string cdText = rig::neroChunk("CDTX", std::string(5000, 'T'));
    for (const auto format : {rig::Sectors::plain, rig::Sectors::mode1Raw, rig::Sectors::mode2Form1Raw}) {
        SCOPED_TRACE(int(format));
        const fs::path nrg = temp.path() / ("cd" + std::to_string(int(format)) + ".nrg");
        rig::writeFile(nrg, rig::neroImage(rig::readFile(iso), {cdText}, format));
        dos::ImageDrive drive(nrg);
        ASSERT_TRUE(drive.ready());
        dos::writeTreeListing(drive, 'E', temp.path() / "NRG");
        EXPECT_EQ(rig::readFile(temp.path() / "NRG"), rig::readFile(temp.path() / "ISO"));
        EXPECT_EQ(readAll(*drive.openRead({"Games", "Doom", "Doom.zip"}), 4096), bigFile);
    }
}

// A BIN or Nero image that ends before the sectors its sheet or footer claims: what it
// holds reads, the rest is a read error, never made-up bytes.
TEST_F(ImageDriveTest, ADumpShorterThanItClaimsGivesReadErrors) {
    fs::path iso = temp.path() / "cd.iso";
    makeImage(bbsTree(), iso, "-R");
    const std::string image = rig::readFile(iso);
    const std::size_t doomBlock = image.find(bigFile.substr(0, 64)) / 2048;
    const std::size_t keptBlocks = doomBlock + 40;
    const std::string raw = rig::rawSectors(image, rig::Sectors::mode1Raw);
    // The BIN ends 200 bytes into the last sector of Doom.zip, the Nero image after 40 of its blocks.
    rig::writeFile(temp.path() / "halb.bin", raw.substr(0, (doomBlock + bigFile.size() / 2048) * 2352 + 200));
    rig::writeFile(temp.path() / "halb.cue", rig::cueSheetWithAudioAt("halb.bin", "MODE1/2352", image.size() / 2048));
    rig::writeFile(temp.path() / "halb.nrg", rig::neroImage(image.substr(0, keptBlocks * 2048), {}, rig::Sectors::mode1Raw,
                                                            image.size() / 2048));
    for (const char* dump : {"halb.cue", "halb.nrg"}) {
        SCOPED_TRACE(dump);
        dos::ImageDrive drive(temp.path() / dump);
        ASSERT_TRUE(drive.ready());
        auto reader = drive.openRead({"Games", "Doom", "Doom.zip"});
        std::string start(10 * 2048, '\0');
        ASSERT_EQ(reader->read(start.data(), start.size()), start.size());
        EXPECT_EQ(start, bigFile.substr(0, start.size()));
        try {
            readAll(*reader, 4096);
            ADD_FAILURE() << "bytes past the end of the dump were read";
        } catch (const dos::Error& e) {
            EXPECT_EQ(e.reason(), "Lesefehler");
        }
    }
}

}  // namespace
