// The entry record's lines and the dates in them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/entry_date.h"
#include "dos/io.h"
#include "frame/entry_record.h"
#include "support/rig.h"

namespace {

using frame::EntryDetails;
using frame::EntryKind;

dos::EntryDate date(int y, int mo, int d, int h, int mi, int s, int offset) {
    return *dos::entryDateOf({y, mo, d, h, mi, s}, offset);
}

TEST(EntryRecord, LinesGoBackToTheDetailsTheyWereWrittenFrom) {
    const dos::EntryDate may = date(2024, 5, 1, 12, 34, 56, 120), y1980 = date(1980, 1, 1, 0, 0, 0, -330);
    const struct {
        dos::WalkEntry entry;
        EntryDetails details;
        const char* line;
    } cases[] = {
        {{"A", false, false, 0, {}, 12345, may}, {EntryKind::File, 12345, may}, "12345 2024-05-01T12:34:56+02:00"},
        {{"B", false, false, 0, {}, 7, may}, {EntryKind::File, 7, may}, "7 ="},  // the date of the line before
        {{"C", true, false, 0, {}, 0, may}, {EntryKind::Folder, 0, may}, "<DIR> ="},
        {{"D", false, false, 0, {}, 18446744073709551615ull, y1980}, {EntryKind::File, 18446744073709551615ull, y1980},
         "18446744073709551615 1980-01-01T00:00:00-05:30"},
        {{"E", false, true, 0, {}, 0, {}}, {EntryKind::Link, 0, {}}, "<LNK> -"},
        {{"F", false, false, 0, {}, 0, {}}, {EntryKind::File, 0, {}}, "0 -"},  // never "=" for no date
    };
    rig::TempDir temp;
    {
        auto out = dos::createHostFile(temp.path() / "X.ent", "X.ent");
        frame::EntryRecordWriter writer(*out);
        for (const auto& c : cases) writer.add(c.entry);
        writer.finish();
        out->commit();
    }
    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(c.line);
    EXPECT_EQ(rig::readFile(temp.path() / "X.ent"), rig::crlf(lines));
    dos::EntryDate previous;
    for (const auto& c : cases) {
        EXPECT_EQ(frame::parseEntryRecordLine(c.line, previous), c.details) << c.line;
        previous = c.details.date;
    }
}

TEST(EntryRecord, AWholeDiscsLinesComeOutWholeAndInOrder) {
    // Many more lines than the writer gathers before handing them on.
    const dos::EntryDate may = date(2024, 5, 1, 12, 34, 56, 120);
    rig::TempDir temp;
    std::vector<std::string> lines;
    {
        auto out = dos::createHostFile(temp.path() / "X.ent", "X.ent");
        frame::EntryRecordWriter writer(*out);
        for (std::uint64_t i = 0; i < 5000; ++i) {
            const std::uint64_t size = i * 1000003;
            writer.add({"A", false, false, 0, {}, size, may});
            lines.push_back(std::to_string(size) + (i == 0 ? " 2024-05-01T12:34:56+02:00" : " ="));
        }
        writer.finish();
        out->commit();
    }
    EXPECT_EQ(rig::readFile(temp.path() / "X.ent"), rig::crlf(lines));
}

// Lines taken back, whether still gathered or handed on already, are gone, and the line after
// them is written against the date before them.
TEST(EntryRecord, LinesTakenBackAreGoneAndTheDateBeforeThemHolds) {
    const dos::EntryDate may = date(2024, 5, 1, 12, 34, 56, 120), june = date(2024, 6, 1, 8, 0, 0, 0);
    for (const std::uint64_t takenBack : {3u, 5000u}) {
        rig::TempDir temp;
        {
            auto out = dos::createHostFile(temp.path() / "X.ent", "X.ent");
            frame::EntryRecordWriter writer(*out);
            writer.add({"A", false, false, 0, {}, 1, may});
            writer.mark();
            for (std::uint64_t i = 0; i < takenBack; ++i) writer.add({"B", false, false, 0, {}, 2, june});
            writer.backToMark();
            writer.add({"C", false, false, 0, {}, 3, may});
            writer.add({"D", true, false, 0, {}, 0, june});
            writer.finish();
            out->commit();
        }
        EXPECT_EQ(rig::readFile(temp.path() / "X.ent"),
                  rig::crlf({"1 2024-05-01T12:34:56+02:00", "3 =", "<DIR> 2024-06-01T08:00:00+00:00"}))
            << takenBack;
    }
}

TEST(EntryRecord, LinesNoWriterWroteGiveNothing) {
    for (const char* line : {"", "12345", "x12 -", "12 2024-13-01T00:00:00+00:00", "12 2023-02-29T00:00:00+00:00",
                             "-1 -", "12 2024-05-01 12:34:56", "<DIR>-"})
        EXPECT_EQ(frame::parseEntryRecordLine(line, date(2024, 5, 1, 0, 0, 0, 0)), std::nullopt) << line;
    EXPECT_EQ(frame::parseEntryRecordLine("5 =", {}), std::nullopt);  // "=" with nothing before
}

TEST(EntryDate, CivilTimesComeBackWholeAcrossTheCalendar) {
    for (const dos::CivilTime t : {dos::CivilTime{1969, 12, 31, 23, 59, 59}, dos::CivilTime{1900, 3, 1, 0, 0, 0},
                                   dos::CivilTime{2038, 1, 19, 3, 14, 8}, dos::CivilTime{2400, 2, 29, 12, 0, 0}}) {
        const dos::CivilTime back = dos::civilTimeOf(*dos::entryDateOf(t, 60));
        EXPECT_EQ(std::make_tuple(back.year, back.month, back.day, back.hour, back.minute, back.second),
                  std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second));
    }
}

}  // namespace
