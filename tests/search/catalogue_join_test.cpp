// The catalogue join as the command line runs it right after archiving a disc: what the
// entry record beside the listing says of an archive's size is taken for the drive's only
// when the join is told that the listing was just made from that drive.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/drives.h"
#include "search/catalogue_join.h"
#include "support/archive_maker.h"
#include "support/rig.h"

namespace {

struct Gap {
    std::string dosPath;
    disc::ArchiveGap why;
    bool operator==(const Gap&) const = default;
};

struct Joined {
    std::string catalogue;  // "(none)" when none was written
    std::vector<Gap> gaps;
};

// E:\A\X.ZIP holds a FILE_ID.DIZ; the archive CD1 lists it with `record` as its entry
// record (none when nothing), and is joined with `sizes`.
Joined joinWith(const std::optional<std::string>& record, search::RecordedSizes sizes) {
    rig::Rig r;
    rig::writeFile(r.drive('E') / "A" / "X.ZIP", rig::makeArchive({{"FILE_ID.DIZ", "Ein Programm\r\n"}}));
    rig::writeFile(r.file("CD1"), rig::crlf({"E:\\A", "E:\\A\\X.ZIP"}));
    if (record) rig::writeFile(r.file("CD1.ent"), *record);
    dos::DriveTable table;
    table.map('E', r.drive('E').string());
    const dos::Dos dos{dos::Drives(table)};
    Joined joined;
    search::joinCatalogue(
        r.programDir(), dos, "CD1", [](std::uint64_t) {},
        [&](const std::string& dosPath, disc::ArchiveGap why) { joined.gaps.push_back({dosPath, why}); }, sizes);
    joined.catalogue = std::filesystem::exists(r.file("CD1.DAT")) ? rig::readFile(r.file("CD1.DAT")) : "(none)";
    return joined;
}

TEST(CatalogueJoin, TakesARecordedSizeTooSmallForAnArchiveOnlyForAListingJustMade) {
    using search::RecordedSizes;
    const std::string diz = "X.ZIP        Ein Programm\r\n\x1A";
    struct Case {
        std::optional<std::string> record;
        RecordedSizes sizes;
        bool readFromDrive;
    };
    const std::vector<Case> cases = {
        {"<DIR> -\r\n0 -\r\n", RecordedSizes::Hold, false},
        {"<DIR> -\r\n31 2024-05-01T12:00:00+02:00\r\n", RecordedSizes::Hold, false},
        {"<DIR> 2024-05-01T12:00:00+02:00\r\n0 =\r\n", RecordedSizes::Hold, false},
        {"<DIR> -\r\n0 -\r\n", RecordedSizes::Unused, true},  // the drive may hold another disc by now
        {"<DIR> -\r\n32 -\r\n", RecordedSizes::Hold, true},
        {"<DIR> -\r\n<LNK> -\r\n", RecordedSizes::Hold, true},
        {"<DIR> -\r\n", RecordedSizes::Hold, true},  // a record that ends early
        {"<DIR> -\r\nkaputt\r\n", RecordedSizes::Hold, true},
        {std::nullopt, RecordedSizes::Hold, true},  // an archive made before records were kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.value_or("(no record)"));
        const Joined joined = joinWith(c.record, c.sizes);
        if (c.readFromDrive) {
            EXPECT_EQ(joined.catalogue, diz);
            EXPECT_TRUE(joined.gaps.empty());
        } else {
            EXPECT_EQ(joined.catalogue, "(none)");
            EXPECT_EQ(joined.gaps, (std::vector<Gap>{{"E:\\A\\X.ZIP", disc::ArchiveGap::Damaged}}));
        }
    }
}

}  // namespace
