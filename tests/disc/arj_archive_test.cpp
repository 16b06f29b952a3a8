// ARJ archives made by the real packer, each of its methods, read for their description.
#include "disc/arj_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dos/io.h"
#include "support/rig.h"
#include "support/sample_description.h"

namespace {

namespace fs = std::filesystem;

class ArjArchive : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v arj >/dev/null 2>&1") != 0) GTEST_SKIP() << "arj is not installed";
    }

    // The archive `arj a -mMETHOD` makes of the files, in the order given.
    std::string pack(int method, const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path folder = temp_.path() / ("m" + std::to_string(method) + std::to_string(made_++));
        fs::create_directories(folder);
        std::string names;
        for (const auto& [name, bytes] : files) {
            rig::writeFile(folder / name, bytes);
            names += " '" + name + "'";
        }
        const std::string command = "cd '" + folder.string() + "' && arj a -y -m" + std::to_string(method) + " X.ARJ" + names + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return rig::readFile(folder / "X.ARJ");
    }

    disc::ArchiveDescription describe(const std::string& bytes) {
        const fs::path file = temp_.path() / "READ.ARJ";
        rig::writeFile(file, bytes);
        return disc::readArjDescription(*dos::openHostFile(file, "READ.ARJ"));
    }

private:
    rig::TempDir temp_;
    int made_ = 0;
};

TEST_F(ArjArchive, EveryMethodGivesTheDescriptionByteForByte) {
    for (const std::size_t size : {std::size_t(1), std::size_t(300), std::size_t(60000)}) {
        const std::string diz = rig::sampleDescription(size);
        for (int method = 0; method <= 4; ++method) {
            SCOPED_TRACE("method " + std::to_string(method) + ", " + std::to_string(size) + " bytes");
            const std::string archive = pack(method, {{"README.TXT", rig::sampleDescription(9000)}, {"FILE_ID.DIZ", diz}});
            const disc::ArchiveDescription read = describe(archive);
            ASSERT_TRUE(read.text.has_value()) << static_cast<int>(read.gap);
            EXPECT_EQ(*read.text, diz);
        }
    }
}

TEST_F(ArjArchive, DescSdiServesOnlyWithoutADiz) {
    EXPECT_EQ(describe(pack(1, {{"DESC.SDI", "the sdi\r\n"}, {"A.TXT", "a"}})).text, "the sdi\r\n");
    EXPECT_EQ(describe(pack(1, {{"DESC.SDI", "the sdi\r\n"}, {"file_id.diz", "the diz\r\n"}})).text, "the diz\r\n");
    const disc::ArchiveDescription none = describe(pack(1, {{"A.TXT", "a"}}));
    EXPECT_FALSE(none.text.has_value());
    EXPECT_EQ(none.gap, disc::ArchiveGap::None);
}

TEST_F(ArjArchive, DamageIsAGapNeverAWrongText) {
    const std::string diz = rig::sampleDescription(5000);
    const std::string archive = pack(2, {{"FILE_ID.DIZ", diz}, {"B.TXT", rig::sampleDescription(20000)}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = archive;
    flipped[flipped.find("FILE_ID.DIZ") + 200] ^= 0x55;  // in the packed description
    std::string badHeader = archive;
    badHeader[archive.find("FILE_ID.DIZ") - 3] ^= 1;  // its header's CRC no longer fits
    const Case cases[] = {
        {"cut in the description", archive.substr(0, archive.find("FILE_ID.DIZ") + 100)},
        {"cut behind it", archive.substr(0, archive.size() - 200)},
        {"a packed byte changed", flipped},
        {"a header changed", badHeader},
        {"only the main header", archive.substr(0, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const disc::ArchiveDescription read = describe(c.bytes);
        if (read.text) EXPECT_EQ(*read.text, diz);  // a cut behind the description leaves it whole
        else EXPECT_EQ(read.gap, disc::ArchiveGap::Damaged);
    }
    EXPECT_FALSE(describe(cases[0].bytes).text.has_value());
    EXPECT_FALSE(describe(cases[2].bytes).text.has_value());
}

TEST_F(ArjArchive, ADescriptionPastTheBoundIsAGap) {
    EXPECT_EQ(describe(pack(1, {{"FILE_ID.DIZ", rig::sampleDescription(70000)}})).gap, disc::ArchiveGap::TooLarge);
}

}  // namespace
