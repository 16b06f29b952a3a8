#ifdef CDARCHIV_HAVE_LIBARCHIVE

#include "disc/archive_members.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "disc/seven_zip_header.h"
#include "dos/errors.h"
#include "support/archive_maker.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;
using rig::ArchiveMember;

// A drive's reader that counts what is read from it, may be unable to seek, and may fail
// like a scratched disc from some byte on.
class CountingReader final : public dos::Reader {
public:
    CountingReader(std::unique_ptr<dos::Reader> inner, bool seekable) : inner_(std::move(inner)), seekable_(seekable) {}
    std::size_t read(char* buffer, std::size_t n) override {
        if (bytesRead + n > failFrom) throw dos::Error("read", "X.ZIP", "Input/output error");
        const std::size_t got = inner_->read(buffer, n);
        bytesRead += got;
        return got;
    }
    std::uint64_t failFrom = UINT64_MAX;
    std::uint64_t size() const override { return inner_->size(); }
    bool seek(std::uint64_t offset) override { return seekable_ && inner_->seek(offset); }
    std::uint64_t bytesRead = 0;

private:
    std::unique_ptr<dos::Reader> inner_;
    bool seekable_;
};

class ArchiveDescription : public ::testing::Test {
protected:
    std::optional<std::string> describe(const std::string& archiveBytes, bool seekable = true,
                                        std::uint64_t failFrom = UINT64_MAX) {
        const fs::path file = temp_.path() / "X.ZIP";
        rig::writeFile(file, archiveBytes);
        CountingReader reader(dos::openHostFile(file, "X.ZIP"), seekable);
        reader.failFrom = failFrom;
        disc::ArchiveDescription read = disc::readArchiveDescription(reader);
        bytesRead = reader.bytesRead;
        gap = read.gap;
        return read.text;
    }
    std::optional<std::uint64_t> sevenZipHeaderSize(const std::string& archiveBytes) {
        const fs::path file = temp_.path() / "X.7Z";
        rig::writeFile(file, archiveBytes);
        return disc::sevenZipHeaderSize(*dos::openHostFile(file, "X.7Z"));
    }
    std::uint64_t bytesRead = 0;
    disc::ArchiveGap gap = disc::ArchiveGap::None;

private:
    rig::TempDir temp_;
};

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
        std::string header = "-lh0-" + le(size, 4) + le(size, 4) + le(0x2C210000, 4) + '\x20' + '\x00' +
                             char(m.name.size()) + m.name + le(crc16(m.bytes), 2);
        unsigned sum = 0;
        for (unsigned char ch : header) sum += ch;
        out += char(header.size()) + std::string(1, char(sum & 0xFF)) + header + m.bytes;
    }
    return out + '\0';
}

// A cabinet of stored members, all in one folder and one data block, as packers of setup
// disks wrote them; libarchive has no writer for it.
std::string cabinet(const std::vector<ArchiveMember>& members) {
    const auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    std::string files, data;
    for (const auto& m : members) {
        files += le(std::uint32_t(m.bytes.size()), 4) + le(std::uint32_t(data.size()), 4) + le(0, 2) + le(0x2821, 2) + le(0, 2) +
                 le(0x20, 2) + m.name + '\0';
        data += m.bytes;
    }
    const std::uint32_t filesAt = 36 + 8, dataAt = filesAt + std::uint32_t(files.size());
    const std::string block = le(0, 4) + le(std::uint32_t(data.size()), 2) + le(std::uint32_t(data.size()), 2) + data;
    return "MSCF" + le(0, 4) + le(dataAt + std::uint32_t(block.size()), 4) + le(0, 4) + le(filesAt, 4) + le(0, 4) + '\x03' + '\x01' +
           le(1, 2) + le(std::uint32_t(members.size()), 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(dataAt, 4) + le(1, 2) + le(0, 2) +
           files + block;
}

TEST_F(ArchiveDescription, OtherArchiveKinds) {
    EXPECT_EQ(describe(rig::makeArchive({{"A.TXT", "a"}, {"FILE_ID.DIZ", kDiz}}, "7zip")), kDiz);
    const std::string lzh = lzhArchive({{"README.TXT", "read me"}, {"FILE_ID.DIZ", kDiz}});
    EXPECT_EQ(describe(lzh), kDiz);
    EXPECT_EQ(describe(lzh, false), kDiz);
    std::string badLzh = lzh;
    badLzh[badLzh.find("shareware")] ^= 0x20;
    EXPECT_EQ(describe(badLzh), std::nullopt);
    EXPECT_EQ(describe(cabinet({{"SETUP.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}})), kDiz);
}

TEST_F(ArchiveDescription, DamagedArchivesHaveNone) {
    const std::string zip = rig::makeArchive({{"DOOM.EXE", rig::incompressibleBytes(5000)}, {"FILE_ID.DIZ", kDiz}});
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
    const std::string zip = rig::makeArchive(
        {{"DATA1.BIN", rig::incompressibleBytes(2 << 20)}, {"FILE_ID.DIZ", kDiz}, {"DATA2.BIN", rig::incompressibleBytes(2 << 20)}},
        "zip", "zip:compression=store");
    ASSERT_EQ(describe(zip), kDiz);
    EXPECT_LT(bytesRead, 128u * 1024) << "of " << zip.size();
}

// A file too short to hold a description in any kind is damaged, told before a byte is read,
// as a catalogue build meets thousands of empty .ZIP files.
TEST_F(ArchiveDescription, AFileTooShortForAnyArchiveIsNotRead) {
    for (const std::string& bytes : {std::string(), std::string("PK\x05\x06") + std::string(18, '\0'), std::string(31, 'x')}) {
        EXPECT_EQ(describe(bytes), std::nullopt);
        EXPECT_EQ(gap, disc::ArchiveGap::Damaged);
        EXPECT_EQ(bytesRead, 0u) << bytes.size() << " bytes";
    }
}

// The directory is read from its end, and offsets behind a prefix are moved: a ZIP64
// archive, and one behind a self-extractor's code, give their DIZ as any other.
TEST_F(ArchiveDescription, Zip64AndPrefixedZipFiles) {
    const std::vector<ArchiveMember> members = {{"README.TXT", "r"}, {"FILE_ID.DIZ", kDiz}};
    EXPECT_EQ(describe(rig::makeArchive(members, "zip", "zip:zip64")), kDiz);
    EXPECT_EQ(describe("MZ" + rig::incompressibleBytes(7000) + rig::makeArchive(members)), kDiz);
    EXPECT_EQ(describe("MZ" + rig::incompressibleBytes(7000) + rig::makeArchive(members, "zip", "zip:zip64")), kDiz);
}

// In 7z (and RAR5 and CAB) the members share one stream, so every byte before the DIZ would
// be decoded, and the decoder's memory grows with them; ZIP and LZH members are passed over
// without decoding. Stored members show it without a compressor's time.
TEST_F(ArchiveDescription, ADizBehindTooMuchSharedStreamIsNotLookedFor) {
    const std::string mib(1 << 20, '\0');
    const std::string three = mib + mib + mib, two = mib + mib;
    struct Case {
        const char* what;
        std::string archive;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"7z, 3 MiB before", rig::makeArchive({{"A.BIN", three}, {"FILE_ID.DIZ", kDiz}}, "7zip", "7zip:compression=store"), kDiz},
        {"7z, 5 MiB before", rig::makeArchive({{"A.BIN", three}, {"B.BIN", two}, {"FILE_ID.DIZ", kDiz}}, "7zip", "7zip:compression=store"),
         std::nullopt},
        {"7z, a DESC.SDI before it all",
         rig::makeArchive({{"DESC.SDI", "sdi"}, {"A.BIN", three}, {"B.BIN", two}, {"FILE_ID.DIZ", kDiz}}, "7zip", "7zip:compression=store"),
         "sdi"},
        {"ZIP, 5 MiB before", rig::makeArchive({{"A.BIN", three}, {"B.BIN", two}, {"FILE_ID.DIZ", kDiz}}, "zip", "zip:compression=store"),
         kDiz},
        {"LZH, 5 MiB before", lzhArchive({{"A.BIN", three}, {"B.BIN", two}, {"FILE_ID.DIZ", kDiz}}), kDiz},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(c.archive), c.expected) << c.what;
}

std::vector<ArchiveMember> manyMembers(int count) {
    std::vector<ArchiveMember> members;
    for (int i = 0; i < count; ++i) members.push_back({"FOLDER" + std::to_string(i % 100) + "/MEMBER" + std::to_string(i) + ".TXT", ""});
    members.push_back({"FILE_ID.DIZ", kDiz});
    return members;
}

// A 7z reader holds the whole directory: one that unpacks to more than 1 MiB is not read,
// packed or not; nor is a cabinet of more than 16,384 members. A ZIP directory is walked in
// pieces, so its size does not matter.
TEST_F(ArchiveDescription, LargeDirectories) {
    const std::string small7z = rig::makeArchive(manyMembers(2000), "7zip");
    const std::string large7z = rig::makeArchive(manyMembers(25000), "7zip");
    const std::string largeStored7z = rig::makeArchive(manyMembers(25000), "7zip", "7zip:compression=store");
    EXPECT_EQ(describe(small7z), kDiz);
    EXPECT_EQ(describe(large7z), std::nullopt);
    EXPECT_EQ(describe(largeStored7z), std::nullopt);
    EXPECT_EQ(describe(rig::makeArchive(manyMembers(25000))), kDiz);

    for (const auto& [archive, large] : {std::pair{small7z, false}, {large7z, true}, {largeStored7z, true}}) {
        const auto size = sevenZipHeaderSize(archive);
        ASSERT_TRUE(size);
        EXPECT_EQ(*size > disc::kMaxSevenZipHeader, large);
        EXPECT_GT(*size, 2000u * 20);
    }
    EXPECT_EQ(sevenZipHeaderSize(rig::makeArchive(manyMembers(2))), std::nullopt);

    EXPECT_EQ(describe(cabinet(manyMembers(16383))), kDiz);  // with the DIZ, 16,384 members
    EXPECT_EQ(describe(cabinet(manyMembers(16384))), std::nullopt);
}

// A drive that fails while the archive is read is no damaged archive: its error comes
// through, so that the catalogue can tell an unreadable CD from one without descriptions.
TEST_F(ArchiveDescription, AFailingDriveThrowsItsError) {
    const std::vector<std::pair<const char*, std::string>> archives = {
        {"ZIP", rig::makeArchive({{"DATA.BIN", rig::incompressibleBytes(100000)}, {"FILE_ID.DIZ", kDiz}})},
        {"7z", rig::makeArchive({{"DATA.BIN", rig::incompressibleBytes(100000)}, {"FILE_ID.DIZ", kDiz}}, "7zip")},
        {"LZH", lzhArchive({{"DATA.BIN", rig::incompressibleBytes(100000)}, {"FILE_ID.DIZ", kDiz}})},
    };
    for (const auto& [what, archive] : archives) {
        EXPECT_THROW(describe(archive, true, 0), dos::Error) << what;
        EXPECT_THROW(describe(archive, true, 50000), dos::Error) << what << ", half way";
    }
    EXPECT_THROW(describe(archives[0].second, false, 50000), dos::Error) << "ZIP, streamed";
}

}  // namespace

#endif  // CDARCHIV_HAVE_LIBARCHIVE
