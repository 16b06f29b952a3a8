// Cue sheets as dumping programs on DOS, Windows and Linux write them, and as anyone can:
// where the first track lies, or a refusal.
#include "disc/cue_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One case of the table below. `what` also becomes the test's name, so it may hold only letters,
// digits and underscores and must differ from case to case; an empty `track` means that the sheet
// must be refused.
struct Sheet {
    std::string what, text;
    std::optional<disc::CueDataTrack> track;
};
// gtest finds this by the argument's namespace, so it has to stay beside Sheet; without it a
// failing case would be shown as raw bytes.
void PrintTo(const Sheet& s, std::ostream* os) { *os << s.what; }

using disc::SectorFormat;
constexpr auto none = std::nullopt;

// It lies in this unnamed namespace and not in disc, so gtest's own templates would not find it.
// That is why the test compares with EXPECT_TRUE on == and prints the fields itself.
bool operator==(const disc::CueDataTrack& a, const disc::CueDataTrack& b) {
    return a.file == b.file && a.format == b.format && a.firstSector == b.firstSector && a.endSector == b.endSector;
}

class CueSheetRead : public ::testing::TestWithParam<Sheet> {};

TEST_P(CueSheetRead, GivesTheFirstTrackOrRefuses) {
    const auto track = disc::readCueSheet(GetParam().text);
    // Ends the case when only one side holds a track; otherwise the comparison below could
    // dereference an empty optional.
    ASSERT_EQ(track.has_value(), GetParam().track.has_value());
    if (track) {
        EXPECT_TRUE(*track == *GetParam().track) << track->file << " " << track->firstSector;
    }
}

// Times are minutes:seconds:frames with 75 frames, one sector each, to the second: 00:02:10 is 2 *
// 75 + 10 = 160. A track ends where INDEX 00 of the next one lies, so 10:00:00 gives 45000, not
// the 45150 of its INDEX 01. The literal after the byte order mark is split because the f of
// "file" would otherwise count as a hex digit of \xBF, and the binary case passes its length 8
// because a plain literal would end at the leading NUL.
const std::vector<Sheet> sheets = {
    {"Quoted", "FILE \"Disc (Track 1).bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n",
     disc::CueDataTrack{"Disc (Track 1).bin", SectorFormat::mode1Raw, 0, none}},
    {"UnquotedWithBlanks", "FILE Spiele CD.bin BINARY\nTRACK 1 MODE2/2352\nINDEX 1 00:00:00\n",
     disc::CueDataTrack{"Spiele CD.bin", SectorFormat::mode2Form1Raw, 0, none}},
    {"LowerCaseKeywordsAndBom", "\xEF\xBB\xBF" "file \"game.bin\" binary\rtrack 01 mode1/2048\rindex 01 00:02:10\r",
     disc::CueDataTrack{"game.bin", SectorFormat::mode1Plain, 2 * 75 + 10, none}},
    {"OtherLinesIgnored",
     "REM GENRE Games\nCATALOG 0000000000000\nTITLE \"x\"\nFILE \"a.bin\" BINARY\n  TRACK 01 MODE1/2352\n    FLAGS DCP\n"
     "    PREGAP 00:02:00\n    INDEX 00 00:00:00\n    INDEX 01 00:01:00\n",
     disc::CueDataTrack{"a.bin", SectorFormat::mode1Raw, 75, none}},
    {"EndsAtTheNextTrackInItsFile",
     "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 10:00:00\nINDEX 01 10:02:00\n",
     disc::CueDataTrack{"a.bin", SectorFormat::mode1Raw, 0, 10 * 60 * 75}},
    {"NextTrackInAnotherFile",
     "FILE \"1.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nFILE \"2.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
     disc::CueDataTrack{"1.bin", SectorFormat::mode1Raw, 0, none}},
    {"Mode2Of2336Refused", "FILE \"a.bin\" BINARY\nTRACK 01 MODE2/2336\nINDEX 01 00:00:00\n", none},
    {"AudioFirstRefused", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", none},
    {"CdiRefused", "FILE \"a.bin\" BINARY\nTRACK 01 CDI/2352\nINDEX 01 00:00:00\n", none},
    {"WaveFileRefused", "FILE \"a.wav\" WAVE\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", none},
    {"TrackBeforeFileRefused", "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", none},
    {"NoIndex01Refused", "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 00 00:00:00\n", none},
    {"BadTimeRefused", "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:60:00\n", none},
    {"UnclosedQuoteRefused", "FILE \"a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", none},
    {"NextTrackStartingBeforeRefused",
     "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:01:00\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n", none},
    {"EmptyRefused", "", none},
    {"BinaryBytesRefused", std::string("\0\xFF\x01 FILE", 8), none},
    {"TooLongRefused", std::string(disc::longestCueSheet + 1, ' ') , none},
};

INSTANTIATE_TEST_SUITE_P(Sheets, CueSheetRead, ::testing::ValuesIn(sheets), [](const auto& info) { return info.param.what; });

// More tracks than a disc can hold are no disc.
TEST(CueSheetBounds, AHundredTracksAreRefused) {
    std::string text = "FILE \"a.bin\" BINARY\n";
    // A CD numbers its tracks 1 to 99, so the loop goes one further; track % 100 writes the
    // hundredth as 0 and keeps the number within two digits.
    for (int track = 1; track <= 100; ++track) text += "TRACK " + std::to_string(track % 100) + " MODE1/2352\nINDEX 01 00:00:00\n";
    EXPECT_FALSE(disc::readCueSheet(text));
}

}  // namespace
