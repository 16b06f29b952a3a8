#ifdef CDARCHIV_HAVE_LIBARCHIVE

// The memory a 7z archive's decoders take is the archive's choice: it is measured from the
// header, before anything is unpacked, and an archive whose decoders would take more than
// the program may spend is not read. Archives made by 7-Zip itself, as users make them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "disc/archive_members.h"
#include "disc/seven_zip_header.h"
#include "dos/io.h"
#include "support/heap_peak.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

bool have7Zip() { return std::system("command -v 7zz >/dev/null 2>&1") == 0; }

// Lines of made-up words: text a PPMd model grows on.
std::string text(std::size_t n) {
    std::mt19937 random(7);
    std::string words;
    while (words.size() < n) {
        for (int i = 0; i < 8; ++i) {
            for (int letters = 2 + int(random() % 9); letters > 0; --letters) words += char('a' + random() % 26);
            words += ' ';
        }
        words += std::to_string(random() % 100000) + "\r\n";
    }
    words.resize(n);
    return words;
}

const std::string kDiz = "Ein Archiv mit Beschreibung\r\n";

class SevenZipDecoders : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have7Zip()) GTEST_SKIP() << "7zz (7zip) is not installed";
        rig::writeFile(temp_.path() / "A.TXT", text(1000 * 1000));
        rig::writeFile(temp_.path() / "FILE_ID.DIZ", kDiz);
    }

    // The archive 7zz makes of the text and then the DIZ with these switches.
    fs::path archive(const std::string& name, const std::string& switches) {
        const fs::path file = temp_.path() / name;
        const std::string command = "cd '" + temp_.path().string() + "' && 7zz a -bd -bso0 " + switches + " '" + file.string() +
                                    "' A.TXT FILE_ID.DIZ";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return file;
    }

private:
    rig::TempDir temp_;
};

TEST_F(SevenZipDecoders, AnArchiveWhoseDecodersWouldTakeTooMuchIsNotRead) {
    struct Case {
        const char* switches;
        bool read;
    };
    const Case cases[] = {
        // The model 7-Zip keeps of the asked gigabyte for a megabyte of text is 16 MiB.
        {"-m0=PPMd:o=32:mem=1g", false},
        {"-m0=PPMd:o=32:mem=1g -mhc=off", false},  // the header not packed
        {"-m0=PPMd:o=32:mem=1g -ms=off", false},   // each member on its own
        {"-m0=PPMd:o=6:mem=4m", true},
        {"-m0=LZMA:d=256m", true},  // a window is filled only by what is decoded
        {"-m0=LZMA2:d=1536m -mhc=off", true},
        {"-m0=BZip2 -mx9", true},
        {"-m0=Deflate", true},
        {"-m0=BCJ -m1=LZMA", true},
        {"-m0=Copy", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        const fs::path file = archive("X.7Z", c.switches);
        const auto memory = disc::sevenZipDecoderMemory(*dos::openHostFile(file, "X.7Z"), disc::kMaxSevenZipHeader);
        ASSERT_TRUE(memory);
        EXPECT_EQ(*memory <= disc::kMaxDecoderMemory, c.read) << *memory;
        disc::ArchiveDescription description;
        const auto heap = rig::peakHeapGrowth([&] { description = disc::readArchiveDescription(*dos::openHostFile(file, "X.7Z")); });
        EXPECT_EQ(description.text, c.read ? std::optional(kDiz) : std::nullopt);
        EXPECT_EQ(description.gap, c.read ? disc::ArchiveGap::None : disc::ArchiveGap::TooLarge);  // a refusal is told
        if (heap && !c.read) {
            EXPECT_LT(*heap, 2u << 20) << "held while refusing";
        }
        fs::remove(file);
    }
}

TEST_F(SevenZipDecoders, WhatThe7zHeaderNamesItTells) {
    const auto memoryOf = [&](const std::string& switches) {
        return disc::sevenZipDecoderMemory(*dos::openHostFile(archive("Y.7Z", switches), "Y.7Z"), disc::kMaxSevenZipHeader);
    };
    EXPECT_EQ(memoryOf("-m0=PPMd:o=6:mem=4m"), 4u << 20);
    EXPECT_EQ(memoryOf("-m0=PPMd:o=6:mem=4m -mhc=off"), 4u << 20);
    const auto lzma = memoryOf("-m0=LZMA:d=64k");
    ASSERT_TRUE(lzma);
    EXPECT_GE(*lzma, 64u << 10);
    EXPECT_LT(*lzma, 1u << 20);

    rig::TempDir other;
    rig::writeFile(other.path() / "NOT.7Z", "7z but no archive");
    EXPECT_EQ(disc::sevenZipDecoderMemory(*dos::openHostFile(other.path() / "NOT.7Z", "NOT.7Z"), disc::kMaxSevenZipHeader), std::nullopt);
}

}  // namespace

#endif  // CDARCHIV_HAVE_LIBARCHIVE
