// The entry record's lines and the dates in them.
#include <gtest/gtest.h>

#include "dos/entry_date.h"
#include "frame/entry_record.h"

namespace {

using frame::EntryDetails;
using frame::EntryKind;

dos::EntryDate date(int y, int mo, int d, int h, int mi, int s, int offset) {
    return *dos::entryDateOf({y, mo, d, h, mi, s}, offset);
}

TEST(EntryRecord, LinesGoBackToTheDetailsTheyWereWrittenFrom) {
    const struct {
        EntryDetails details;
        const char* line;
    } cases[] = {
        {{EntryKind::File, 12345, date(2024, 5, 1, 12, 34, 56, 120)}, "12345 2024-05-01T12:34:56+02:00"},
        {{EntryKind::File, 18446744073709551615ull, date(1980, 1, 1, 0, 0, 0, -330)}, "18446744073709551615 1980-01-01T00:00:00-05:30"},
        {{EntryKind::Folder, 0, date(2000, 2, 29, 23, 59, 59, 0)}, "<DIR> 2000-02-29T23:59:59+00:00"},
        {{EntryKind::Link, 0, {}}, "<LNK> -"},
        {{EntryKind::File, 0, {}}, "0 -"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame::entryRecordLine(c.details), c.line);
        EXPECT_EQ(frame::parseEntryRecordLine(c.line), c.details) << c.line;
    }
}

TEST(EntryRecord, LinesNoWriterWroteGiveNothing) {
    for (const char* line : {"", "12345", "x12 -", "12 2024-13-01T00:00:00+00:00", "12 2023-02-29T00:00:00+00:00",
                             "-1 -", "12 2024-05-01 12:34:56", "<DIR>-"})
        EXPECT_EQ(frame::parseEntryRecordLine(line), std::nullopt) << line;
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
