// A directory of an image held a window of blocks at a time: every name is found whatever
// the order of the questions, a missing one is missing, and what is held stays within its
// bytes however wide the directory.
#include "dos/image_drive_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/image_drive.h"
#include "support/heap_peak.h"
#include "support/iso_builder.h"
#include "support/rig.h"

namespace {

std::string fileName(int i) { return "DATEI" + std::to_string(10000 + i) + ".ZIP"; }

// A root with the folder VIELE of `files` files and, among them, the folder ORDNER.
std::string wideImage(int files) {
    rig::IsoBuilder iso;
    const std::size_t wide = iso.addDirectory();
    iso.link(0, "VIELE", wide);
    for (int i = 0; i < files; ++i) {
        iso.addFile(wide, fileName(i), std::string(std::size_t(i % 3), 'x'));
        if (i == files / 2) iso.link(wide, "ORDNER", iso.addDirectory());
    }
    return iso.image();
}

class ImageListingTest : public ::testing::Test {
protected:
    static constexpr int files = 3000;
    const std::string image = wideImage(files);
    const disc::IsoDirectoryReader reader{[this](std::uint32_t block, std::uint32_t count, char* buffer) {
                                              const std::size_t at = std::size_t(block) * disc::isoBlockSize;
                                              if (at + std::size_t(count) * disc::isoBlockSize > image.size()) return false;
                                              std::memcpy(buffer, image.data() + at, std::size_t(count) * disc::isoBlockSize);
                                              return true;
                                          },
                                          disc::IsoNames::plain};

    disc::IsoExtent wideFolder() {
        dos::ImageListing root(reader, {18, disc::isoBlockSize});
        disc::IsoEntry viele;
        EXPECT_EQ(root.find("VIELE", true, viele), dos::ImageListing::Lookup::found);
        EXPECT_TRUE(root.whole());
        return viele.extent;
    }
};

TEST_F(ImageListingTest, EveryNameIsFoundInADirectoryHeldInWindows) {
    dos::ImageListing listing(reader, wideFolder(), 8 << 10);
    disc::IsoEntry entry;
    // In the directory's order, against it, and jumping about (a few: each may go round).
    for (int step : {1, -1, 997}) {
        for (int n = 0; n < (step == 1 ? files : 100); ++n) {
            const int i = step == -1 ? files - 1 - n : int((long(n) * step) % files);
            ASSERT_EQ(listing.find(fileName(i), false, entry), dos::ImageListing::Lookup::found) << fileName(i);
            EXPECT_EQ(entry.name, fileName(i));
            EXPECT_EQ(entry.extent.size, std::uint64_t(i % 3));
        }
    }
    EXPECT_FALSE(listing.whole());
    EXPECT_EQ(listing.find("ORDNER", true, entry), dos::ImageListing::Lookup::found);
    EXPECT_TRUE(entry.directory);
    EXPECT_EQ(listing.find(fileName(7), true, entry), dos::ImageListing::Lookup::missing);
    EXPECT_EQ(listing.find("FEHLT.ZIP", false, entry), dos::ImageListing::Lookup::missing);
    EXPECT_LT(listing.bytes(), std::size_t(12 << 10));
}

TEST_F(ImageListingTest, ADirectoryThatFitsIsHeldWhole) {
    dos::ImageListing listing(reader, wideFolder());
    disc::IsoEntry entry;
    ASSERT_EQ(listing.find(fileName(files - 1), false, entry), dos::ImageListing::Lookup::found);
    EXPECT_TRUE(listing.whole());
    int count = 0;
    listing.forEach([&](const disc::IsoEntry&) { return ++count < 10; });
    EXPECT_EQ(count, 10);
}

// 150,000 files in one folder: looking up the last, and the files one after another, as a
// copy and a catalogue build do, holds a few MiB however wide the folder is.
TEST(ImageDriveWideFolder, LookupsHoldBoundedMemory) {
    rig::TempDir temp;
    constexpr int files = 150'000;
    const auto image = temp.path() / "viele.iso";
    rig::writeFile(image, wideImage(files));
    dos::ImageDrive drive(image);
    ASSERT_TRUE(drive.ready());
    std::optional<dos::Entry> last;
    const auto peak = rig::peakHeapGrowth([&] { last = drive.stat({"VIELE", fileName(files - 1)}); });
    ASSERT_TRUE(last);
    EXPECT_EQ(last->size, std::uint64_t((files - 1) % 3));
    if (peak) {
        EXPECT_LT(*peak, std::size_t(6 << 20));
    }

    const auto series = drive.openSeries();
    ASSERT_TRUE(series);
    int opened = 0;
    const auto seriesPeak = rig::peakHeapGrowth([&] {
        for (int i = 0; i < files; i += 7) opened += series->open({"VIELE", fileName(i)}) != nullptr;
    });
    EXPECT_EQ(opened, (files + 6) / 7);
    if (seriesPeak) {
        EXPECT_LT(*seriesPeak, std::size_t(6 << 20));
    }
    EXPECT_FALSE(series->open({"VIELE", "ORDNER"}));
    EXPECT_TRUE(series->open({"viele", "datei10007.zip"}));  // as the DOS services match names
}

}  // namespace
