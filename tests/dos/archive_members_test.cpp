/*
 * Checks which description is taken from an archive, and how much of the archive is read for it.
 * describe() writes the bytes to a file, reads them through a CountingReader and leaves the count
 * in bytesRead. Most archives go through twice, once seekable and once with every seek refused,
 * and both ways must give the same answer. LHA archives are put together by hand in lzhArchive,
 * the others by rig::makeArchive.
 */
#ifdef CDARCHIV_HAVE_LIBARCHIVE

#include "dos/archive_members.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/archive_maker.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;
using rig::ArchiveMember;

// A drive's reader that counts what is read from it, and may be unable to seek.
class CountingReader final : public dos::Reader {
public:
    CountingReader(std::unique_ptr<dos::Reader> inner, bool seekable) : inner_(std::move(inner)), seekable_(seekable) {}
    std::size_t read(char* buffer, std::size_t n) override {
        // Counts what arrived, not what was asked for; at the end of the file that can be less.
        const std::size_t got = inner_->read(buffer, n);
        bytesRead += got;
        return got;
    }
    std::uint64_t size() const override { return inner_->size(); }
    // When seeking is off, the inner reader is not touched, so its position stays where it was.
    bool seek(std::uint64_t offset) override { return seekable_ && inner_->seek(offset); }
    std::uint64_t bytesRead = 0;

private:
    std::unique_ptr<dos::Reader> inner_;
    bool seekable_;
};

class ArchiveDescription : public ::testing::Test {
protected:
    std::optional<std::string> describe(const std::string& archiveBytes, bool seekable = true) {
        // The name stays X.ZIP for 7z and LHA archives too, so the kind has to be told from the
        // bytes.
        const fs::path file = temp_.path() / "X.ZIP";
        rig::writeFile(file, archiveBytes);
        CountingReader reader(dos::openHostFile(file, "X.ZIP"), seekable);
        auto text = dos::readArchiveDescription(reader);
        // Each call replaces the count of the one before, so a test must look at it right after
        // its own describe().
        bytesRead = reader.bytesRead;
        return text;
    }
    std::uint64_t bytesRead = 0;

private:
    rig::TempDir temp_;
};

// Code page 437 bytes with a frame, an empty line and blanks at both ends of a line. The tests
// expect exactly these bytes back, neither converted nor trimmed.
const std::string kDiz = "\xDA\xC4 DOOM v1.9 \xC4\xBF\r\nThe shareware episode\r\n\r\n  id Software  \r\n";

TEST_F(ArchiveDescription, TheTopLevelDizAsStored) {
    struct Case {
        const char* what;
        std::vector<ArchiveMember> members;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"DIZ among other members", {{"DOOM.EXE", "MZ..."}, {"FILE_ID.DIZ", kDiz}, {"README", "r"}}, kDiz},
        {"name in another case", {{"file_id.diz", kDiz}}, kDiz},
        {"name after ./", {{"./FILE_ID.DIZ", kDiz}}, kDiz},
        {"DESC.SDI when there is no DIZ", {{"DESC.SDI", "sdi text"}}, "sdi text"},
        {"the DIZ before DESC.SDI", {{"DESC.SDI", "sdi text"}, {"FILE_ID.DIZ", kDiz}}, kDiz},
        {"no DIZ at all", {{"DOOM.EXE", "MZ..."}, {"FILE_ID.TXT", "not it"}}, std::nullopt},
        {"a DIZ in a folder describes something else", {{"DOC/FILE_ID.DIZ", kDiz}}, std::nullopt},
        {"a DIZ of exactly 64 KiB", {{"FILE_ID.DIZ", std::string(64 * 1024, 'd')}}, std::string(64 * 1024, 'd')},
        {"a longer one is not kept", {{"FILE_ID.DIZ", std::string(64 * 1024 + 1, 'd')}}, std::nullopt},
        {"a longer one gives way to DESC.SDI", {{"FILE_ID.DIZ", std::string(100000, 'd')}, {"DESC.SDI", "s"}}, "s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(rig::makeArchive(c.members)), c.expected) << c.what << ", seekable";
        EXPECT_EQ(describe(rig::makeArchive(c.members), false), c.expected) << c.what << ", streamed";
    }
}

// An LHA archive of stored members (method -lh0-, level 0 headers), as old DOS packers
// wrote them; libarchive has no writer for it.
std::string lzhArchive(const std::vector<ArchiveMember>& members) {
    const auto crc16 = [](const std::string& data) {
        std::uint16_t crc = 0;
        // The bytes are taken as unsigned because a negative char, such as \xDA in kDiz, would be
        // widened with ones and spoil the upper half of the CRC.
        for (unsigned char ch : data) {
            crc ^= ch;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        return crc;
    };
    const auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    std::string out;
    for (const auto& m : members) {
        const auto size = static_cast<std::uint32_t>(m.bytes.size());
        // The size stands twice, packed and unpacked, because stored members have the same length
        // in both forms. The header comes to 22 bytes plus the name, 33 for FILE_ID.DIZ; its
        // length goes into one byte, so names must stay within 233 bytes.
        std::string header = "-lh0-" + le(size, 4) + le(size, 4) + le(0x2C210000, 4) + '\x20' + '\x00' +
                             char(m.name.size()) + m.name + le(crc16(m.bytes), 2);
        unsigned sum = 0;
        for (unsigned char ch : header) sum += ch;
        // Length and checksum come first and count neither themselves nor the data. The checksum
        // is made a string so that + joins the two instead of adding numbers.
        out += char(header.size()) + std::string(1, char(sum & 0xFF)) + header + m.bytes;
    }
    // A header length of zero marks the end of the archive.
    return out + '\0';
}

TEST_F(ArchiveDescription, OtherArchiveKinds) {
    EXPECT_EQ(describe(rig::makeArchive({{"A.TXT", "a"}, {"FILE_ID.DIZ", kDiz}}, "7zip")), kDiz);
    const std::string lzh = lzhArchive({{"README.TXT", "read me"}, {"FILE_ID.DIZ", kDiz}});
    EXPECT_EQ(describe(lzh), kDiz);
    EXPECT_EQ(describe(lzh, false), kDiz);
    std::string badLzh = lzh;
    // Turns the s into S: all lengths still fit, and only the CRC in the header gives the damage
    // away.
    badLzh[badLzh.find("shareware")] ^= 0x20;
    EXPECT_EQ(describe(badLzh), std::nullopt);
}

TEST_F(ArchiveDescription, DamagedArchivesHaveNone) {
    // The 5000 bytes that do not shrink make up nearly the whole archive, so the cut at half falls
    // inside DOOM.EXE, before the DIZ.
    const std::string zip = rig::makeArchive({{"DOOM.EXE", rig::incompressibleBytes(5000)}, {"FILE_ID.DIZ", kDiz}});
    // Stored, not compressed, so that the word "shareware" can be found in the archive's bytes.
    std::string badDiz = rig::makeArchive({{"FILE_ID.DIZ", kDiz}}, "zip", "zip:compression=store");
    badDiz[badDiz.find("shareware")] ^= 0x20;  // its stored bytes no longer match their checksum
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"not an archive", "just some text, no archive at all\r\n"},
        {"cut in half", zip.substr(0, zip.size() / 2)},
        {"only its end", zip.substr(zip.size() - 100)},
        {"the DIZ's bytes damaged", badDiz},
        {"random bytes with a ZIP signature", "PK\x03\x04" + rig::incompressibleBytes(3000)},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_EQ(describe(bytes), std::nullopt) << what;
        EXPECT_EQ(describe(bytes, false), std::nullopt) << what << ", streamed";
    }
}

// On a real drive only the archive's directory and the DIZ are read, not the members
// before it.
TEST_F(ArchiveDescription, ASeekableDriveReadsOnlyTheDirectoryAndTheDiz) {
    // Two stored members of 2 MiB each stand around the DIZ. Reading through the first alone would
    // pass the 128 KiB allowed below many times over.
    const std::string zip = rig::makeArchive(
        {{"DATA1.BIN", rig::incompressibleBytes(2 << 20)}, {"FILE_ID.DIZ", kDiz}, {"DATA2.BIN", rig::incompressibleBytes(2 << 20)}},
        "zip", "zip:compression=store");
    // Asserted first, since a low count means nothing unless the description was found.
    ASSERT_EQ(describe(zip), kDiz);
    EXPECT_LT(bytesRead, 128u * 1024) << "of " << zip.size();
}

}  // namespace

#endif  // CDARCHIV_HAVE_LIBARCHIVE
