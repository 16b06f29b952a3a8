// ARC archives made by the real packer, each of the methods it chooses, read for their
// description.
#include "disc/arc_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dos/io.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

std::string text() {
    std::string t;
    for (int i = 0; i < 400; ++i) t += "SUPERUTIL " + std::to_string(i % 37) + " the best DOS tool \x90 ever\r\n";
    return t;
}
// Few byte values, never twice alike in a row: the Huffman code wins.
std::string skewed() {
    std::string t;
    const std::string alphabet = "aaaaaaaaaaaaaaaabbbbbbbbccccddeefghijklmnopqrstuvw\x90\x90";
    for (std::uint32_t x = 2463534242u; t.size() < 3000;) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        t += alphabet[x % alphabet.size()];
    }
    return t;
}
// Runs of 3 to 8 bytes.
std::string runs() {
    std::string t;
    for (unsigned i = 0; i < 400; ++i) t += std::string(3 + (i * 7) % 6, static_cast<char>(i * 2654435761u >> 24));
    return t;
}

class ArcArchive : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v arc >/dev/null 2>&1") != 0) GTEST_SKIP() << "arc is not installed";
    }

    // The archive `arc aOPTIONS` makes of the description and another file; `method` as
    // `arc v` names it.
    std::string pack(const std::string& options, const std::string& diz, std::string& method) {
        const fs::path folder = temp_.path() / std::to_string(made_++);
        rig::writeFile(folder / "README.TXT", "read me\r\n");
        rig::writeFile(folder / "FILE_ID.DIZ", diz);
        const std::string in = "cd '" + folder.string() + "' && ";
        EXPECT_EQ(std::system((in + "arc a" + options + "w X.ARC README.TXT FILE_ID.DIZ >/dev/null 2>&1").c_str()), 0);
        std::system((in + "arc v X.ARC > listing 2>&1").c_str());
        const std::string listing = rig::readFile(folder / "listing");
        const std::size_t line = listing.find("FILE_ID.DIZ");
        method = line == std::string::npos ? "" : listing.substr(line, listing.find('\n', line) - line);
        return rig::readFile(folder / "X.ARC");
    }

    disc::ArchiveDescription describe(const std::string& bytes) {
        const fs::path file = temp_.path() / "READ.ARC";
        rig::writeFile(file, bytes);
        return disc::readArcDescription(*dos::openHostFile(file, "READ.ARC"));
    }

private:
    rig::TempDir temp_;
    int made_ = 0;
};

TEST_F(ArcArchive, EveryMethodGivesTheDescriptionByteForByte) {
    struct Case {
        const char* method;
        const char* options;
        std::string diz;
    };
    const Case cases[] = {
        {"--", "s", text()},     {"Packed", "q", runs()},     {"Squeezed", "", skewed()},
        {"Crunched", "", text()}, {"Crunched", "", runs()}, {"Squashed", "q", text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        std::string method;
        const std::string archive = pack(c.options, c.diz, method);
        EXPECT_NE(method.find(c.method), std::string::npos) << "[" << method << "]";
        const disc::ArchiveDescription read = describe(archive);
        ASSERT_TRUE(read.text.has_value()) << static_cast<int>(read.gap);
        EXPECT_EQ(*read.text, c.diz);
    }
}

TEST_F(ArcArchive, DamageIsAGapNeverAWrongText) {
    std::string method;
    const std::string archive = pack("", text(), method);
    std::string flipped = archive;
    flipped[archive.find("FILE_ID.DIZ") + 100] ^= 0x11;
    std::string otherMethod = archive;
    otherMethod[archive.find("FILE_ID.DIZ") - 1] = 10;  // crushed, as PAK packs
    for (const auto& [what, bytes, gap] : {std::tuple{"cut", archive.substr(0, archive.size() - 300), disc::ArchiveGap::Damaged},
                                           std::tuple{"a packed byte changed", flipped, disc::ArchiveGap::Damaged},
                                           std::tuple{"a method not read", otherMethod, disc::ArchiveGap::UnknownMethod}}) {
        SCOPED_TRACE(what);
        const disc::ArchiveDescription read = describe(bytes);
        EXPECT_FALSE(read.text.has_value());
        EXPECT_EQ(read.gap, gap);
    }
}

}  // namespace
