#include "dos/text_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "support/piece_reader.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

TEST(ItemRead, Cases) {
    struct Case {
        const char* content;
        const char* item;
    };
    const Case cases[] = {
        {"E:\r\n", "E:"},
        {"  C:\\CDARCHIV\r\n", "C:\\CDARCHIV"},
        {"C:\\A,B\r\n", "C:\\A"},
        {"\"a, b\" rest\r\n", "a, b"},
        {"\"open quote\r\n", "open quote"},
        {"PEGASUS \r\n", "PEGASUS "},
        {"* LEER *\r\n", "* LEER *"},
        {"\tA\tB\r\n", "AB"},
        {"abc\x1A" "def", "abc"},
        {"abc", "abc"},
        {"first\nsecond\n", "first"},
        {"   \r\n", ""},
        {"", ""},
        {",x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::itemRead(c.content), c.item) << c.content;
}

TEST(LineRead, Cases) {
    struct Case {
        const char* content;
        const char* line;
    };
    const Case cases[] = {
        {"C:\\A,B\r\nnext", "C:\\A,B"}, {"  lead and trail  \r\n", "  lead and trail  "},
        {"a\tb\r\n", "a\tb"},           {"abc\x1A" "def", "abc"},
        {"bare\nlf", "bare"},           {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::lineRead(c.content), c.line) << c.content;
}

using rig::PieceReader;

std::vector<std::string> allLines(const std::string& text, std::size_t piece,
                                  std::size_t longestLine = dos::kLongestTextLine) {
    PieceReader reader(text, piece);
    dos::LineReader lines(reader, longestLine);
    std::vector<std::string> out;
    for (std::string line; lines.next(line);) out.push_back(line);
    return out;
}

TEST(LineReader, LineEndsAndEndOfText) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nc\r\n", {"a", "", "c"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a,b  \r\nc\x1A" "ignored\r\n", {"a,b  ", "c"}},
        {"a\r\n\x1A", {"a"}},
        {"", {}},
        {"\x1A", {}},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {1, 2, 3, 1000}) EXPECT_EQ(allLines(c.text, piece), c.lines) << c.text << " piece " << piece;
}

// Before and after a line end, in and past the bytes that are looked at 16 at a time.
TEST(LineReader, FindsEachLineEndWhereverItStands) {
    using Lines = std::vector<std::string>;
    for (std::size_t length = 0; length < 40; ++length) {
        const std::string line(length, 'x');
        for (const char* end : {"\r\n", "\n", "\r"})
            EXPECT_EQ(allLines(line + end + "next", 1000), (Lines{line, "next"})) << length;
        EXPECT_EQ(allLines(line + "\x1A" "after\r\n", 1000), length == 0 ? Lines{} : Lines{line}) << length;
    }
}

TEST(LineReader, LongLinesAcrossManyChunks) {
    const std::string longLine(300000, 'x');
    EXPECT_EQ(allLines(longLine + "\r\nshort\r\n", 70000, 1000000), (std::vector<std::string>{longLine, "short"}));
}

TEST(LineReader, LinesBeyondTheLongestAreCutAndTheNextLineFollows) {
    const std::string longLine(300000, 'x');
    for (std::size_t piece : {1000, 70000})
        EXPECT_EQ(allLines(longLine + "\r\nshort\r\n" + longLine, piece),
                  (std::vector<std::string>{longLine.substr(0, dos::kLongestTextLine), "short",
                                            longLine.substr(0, dos::kLongestTextLine)}));
    EXPECT_EQ(allLines("abcdef\r\nab\r\n", 1, 3), (std::vector<std::string>{"abc", "ab"}));
}

TEST(TextFiles, WriteReplacesWholeAndKeepsTheExistingSpelling) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "Cdrom.CFG", "old content that is longer\r\n");
    dos::writeTextFile(dir.path() / "cdrom.cfg", {"E:"});
    EXPECT_EQ(rig::readFile(dir.path() / "Cdrom.CFG"), "E:\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "cdrom.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    dos::writeTextFile(dir.path() / "neu.txt", {dos::cp437("Größe"), ""});
    EXPECT_EQ(rig::readFile(dir.path() / "neu.txt"), "Gr\x94\xE1" "e\r\n\r\n");
    EXPECT_EQ(fs::status(dir.path() / "neu.txt").permissions() & fs::perms::others_write, fs::perms::none);
    EXPECT_EQ(dos::readFirstLine(dir.path() / "NEU.TXT"), "Gr\x94\xE1" "e");
}

TEST(TextFiles, AppendCreatesThenAppends) {
    rig::TempDir dir;
    dos::appendTextFile(dir.path() / "finde.dat", {"one"});
    dos::appendTextFile(dir.path() / "FINDE.DAT", {"two", "three"});
    EXPECT_EQ(rig::readFile(dir.path() / "finde.dat"), "one\r\ntwo\r\nthree\r\n");
}

TEST(TextFiles, FirstItemAndLineOfAFile) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "ziel.cfg", "C:\\A,B\r\n");
    EXPECT_EQ(dos::readFirstItem(dir.path() / "ziel.cfg"), "C:\\A");
    EXPECT_EQ(dos::readFirstLine(dir.path() / "ziel.cfg"), "C:\\A,B");
    rig::writeFile(dir.path() / "leer.cfg", "");
    EXPECT_EQ(dos::readFirstItem(dir.path() / "leer.cfg"), "");
    rig::writeFile(dir.path() / "lang.cfg", std::string(100000, 'A') + "\r\n");
    EXPECT_EQ(dos::readFirstLine(dir.path() / "lang.cfg"), std::string(dos::kLongestTextLine, 'A'));
    try {
        dos::readFirstLine(dir.path() / "fehlt.cfg");
        FAIL() << "no error";
    } catch (const dos::Error& e) {
        EXPECT_EQ(e.operation(), "Lesen");
        EXPECT_EQ(e.name(), "fehlt.cfg");
        EXPECT_EQ(e.reason(), "Datei oder Verzeichnis nicht gefunden");
    }
}

}  // namespace
