/*
 * Checks what a walk through a ZIP's central directory hands out and where it stops. walk() puts
 * the bytes into a temporary file, opens that as a reader and gathers the members passed to the
 * callback together with the verdict. One small archive, kZip, is built at start-up, and the
 * places of its records are found by their signatures. Most hostile cases change a single field in
 * a copy of it, through put16 and put32 at offsets counted from those records.
 */
#ifdef CDARCHIV_HAVE_LIBARCHIVE

#include "disc/zip_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/archive_maker.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

struct Walked {
    disc::ZipWalk walk;
    std::vector<std::string> names;
    std::vector<disc::ZipMember> members;  // names not kept
};

Walked walk(const std::string& zipBytes) {
    rig::TempDir temp;
    rig::writeFile(temp.path() / "X.ZIP", zipBytes);
    const auto reader = dos::openHostFile(temp.path() / "X.ZIP", "X.ZIP");
    Walked walked;
    walked.walk = disc::walkZipDirectory(*reader, [&](const disc::ZipMember& member) {
        walked.names.emplace_back(member.name);
        walked.members.push_back(member);
        // The name has just been copied into `names`, so the kept member must not be asked for it.
        walked.members.back().name = {};
        return true;
    });
    return walked;
}

// Overwrites four bytes, lowest first as ZIP stores its numbers: 0xFFFFFF00 becomes 00 FF FF FF.
// The string does not grow, so at + 3 must lie inside it.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Objects of one file are initialised from top to bottom, so this must stay above the three
// offsets that are searched in it.
const std::string kZip = rig::makeArchive({{"README.TXT", "read me"}, {"FILE_ID.DIZ", "the description"}}, "zip",
                                          "zip:compression=store");
const std::size_t kEnd = kZip.rfind("PK\x05\x06");
const std::size_t kFirstRecord = kZip.find("PK\x01\x02");
// Starts behind the first signature, or the search would find the same record again.
const std::size_t kSecondRecord = kZip.find("PK\x01\x02", kFirstRecord + 4);

TEST(ZipDirectory, MembersInDirectoryOrderWithTheirLocalHeaders) {
    const Walked walked = walk(kZip);
    EXPECT_EQ(walked.walk, disc::ZipWalk::Complete);
    EXPECT_EQ(walked.names, (std::vector<std::string>{"README.TXT", "FILE_ID.DIZ"}));
    ASSERT_EQ(walked.members.size(), 2u);
    EXPECT_EQ(kZip.substr(walked.members[1].localHeaderOffset, 4), "PK\x03\x04");
    EXPECT_EQ(walked.members[1].uncompressedSize, 15u);

    // The stored offsets do not know of the 5002 bytes in front, so the walk has to add them for
    // the offsets to fit the file.
    const std::string prefixed = "MZ" + std::string(5000, 'x') + kZip;
    const Walked behindPrefix = walk(prefixed);
    ASSERT_EQ(behindPrefix.members.size(), 2u);
    EXPECT_EQ(behindPrefix.members[1].localHeaderOffset, walked.members[1].localHeaderOffset + 5002);

    const Walked zip64 = walk(rig::makeArchive({{"FILE_ID.DIZ", "the description"}}, "zip", "zip:zip64"));
    EXPECT_EQ(zip64.walk, disc::ZipWalk::Complete);
    EXPECT_EQ(zip64.names, std::vector<std::string>{"FILE_ID.DIZ"});
}

// Each length and offset of a hostile directory is checked before it is used.
TEST(ZipDirectory, HostileDirectoriesStopTheWalk) {
    struct Case {
        const char* what;
        std::string bytes;
        disc::ZipWalk walk;
        // How many members reach the callback before the walk stops: sound records ahead of the
        // damage are still handed out.
        std::size_t membersPassed;
    };
    std::vector<Case> cases = {
        {"no end record", kZip.substr(0, kEnd), disc::ZipWalk::NotZip, 0},
        {"a cut end record", kZip.substr(0, kEnd + 10), disc::ZipWalk::NotZip, 0},
        {"not a ZIP at all", std::string(5000, 'P'), disc::ZipWalk::NotZip, 0},
        {"empty", "", disc::ZipWalk::NotZip, 0},
    };
    // Takes the bytes by value, so each change falls on a copy and kZip stays whole for the next
    // case.
    auto mended = [](std::string bytes, auto change) {
        change(bytes);
        return bytes;
    };
    // At +12 the end record holds the size of the directory, at +16 its offset.
    cases.push_back({"directory larger than the file", mended(kZip, [](std::string& b) { put32(b, kEnd + 12, 0xFFFFFF00); }),
                     disc::ZipWalk::NotZip, 0});
    cases.push_back({"directory offset past the directory",
                     mended(kZip, [](std::string& b) { put32(b, kEnd + 16, static_cast<std::uint32_t>(kFirstRecord + 1)); }),
                     disc::ZipWalk::NotZip, 0});
    // An offset of 3 reads like a prefix of kFirstRecord - 3 bytes. The first member's header,
    // stored at offset 0, would then begin three bytes before the directory, where no local header
    // fits.
    cases.push_back({"directory offset inside the first local header, as if behind a prefix",
                     mended(kZip, [](std::string& b) { put32(b, kEnd + 16, 3); }), disc::ZipWalk::Damaged, 0});
    // At +28 a directory record holds the length of its name, at +42 the offset of its local
    // header.
    cases.push_back({"a name running past the directory", mended(kZip, [](std::string& b) { put16(b, kSecondRecord + 28, 0xFFFF); }),
                     disc::ZipWalk::Damaged, 1});
    cases.push_back({"a local header after the directory",
                     mended(kZip, [](std::string& b) { put32(b, kSecondRecord + 42, static_cast<std::uint32_t>(kFirstRecord)); }),
                     disc::ZipWalk::Damaged, 1});
    // This value in the 32-bit field is ZIP's sign that the real offset stands in a ZIP64 extra
    // field.
    cases.push_back({"a ZIP64 offset past the end",
                     mended(kZip, [](std::string& b) { put32(b, kFirstRecord + 42, 0xFFFFFFFF); }), disc::ZipWalk::Damaged, 0});
    cases.push_back({"a record signature broken", mended(kZip, [](std::string& b) { b[kSecondRecord + 2] = 'X'; }),
                     disc::ZipWalk::Damaged, 1});
    for (const auto& c : cases) {
        const Walked walked = walk(c.bytes);
        EXPECT_EQ(walked.walk, c.walk) << c.what;
        EXPECT_EQ(walked.members.size(), c.membersPassed) << c.what;
    }
}

// A name one byte over the limit costs only its own member: the walk goes on to the next record
// and still ends as Complete.
TEST(ZipDirectory, OverlongNamesArePassedOver) {
    const std::string longName(disc::kMaxZipName + 1, 'N');
    const Walked walked = walk(rig::makeArchive({{longName, "x"}, {"FILE_ID.DIZ", "d"}}));
    EXPECT_EQ(walked.walk, disc::ZipWalk::Complete);
    EXPECT_EQ(walked.names, std::vector<std::string>{"FILE_ID.DIZ"});
}

}  // namespace

#endif  // CDARCHIV_HAVE_LIBARCHIVE
