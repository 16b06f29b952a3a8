#include "cli/json_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/hit_writer.h"
#include "cli/printable.h"

namespace {

struct JsonCase {
    const char* name;
    std::string utf8;
    const char* json;
};
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonString : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonString, IsValidUtf8WithEveryControlCharacterEscaped) {
    std::string out;
    cli::appendJsonString(out, GetParam().utf8);
    EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, JsonString,
    ::testing::Values(JsonCase{"plain", "DOOM.ZIP", "\"DOOM.ZIP\""},
                      JsonCase{"quote_and_backslash", "E:\\GAMES \"x\"", "\"E:\\\\GAMES \\\"x\\\"\""},
                      JsonCase{"tab_and_line_ends", "a\tb\r\n", "\"a\\tb\\r\\n\""},
                      JsonCase{"other_controls", std::string("\x1b\x01\x7f\0", 4), "\"\\u001b\\u0001\\u007f\\u0000\""},
                      JsonCase{"umlauts_stay", "Größe", "\"Größe\""},
                      JsonCase{"broken_utf8_replaced", "a\xff\xc3(b\xed\xa0\x80", "\"a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
                      JsonCase{"four_bytes", "\xF0\x9F\x92\xBF", "\"\xF0\x9F\x92\xBF\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonHits, NameTheBoxOnAShelfAndTheEntryOfACatalogueLine) {
    const cli::Box alone{"", "/x"}, box{"03", "/x/03"};
    std::string out;
    cli::appendHit(out, cli::HitForm::Json, {alone, "PEGASUS", "E:\\DOOM.ZIP", std::nullopt});
    cli::appendHit(out, cli::HitForm::Json, {box, "ORION", "   more \x1b text", std::string_view("DOOM.ZIP")});
    cli::appendHit(out, cli::HitForm::Json, {box, "ORION", "  orphan", std::string_view()});
    cli::appendHit(out, cli::HitForm::Tab, {box, "ORION", "DOOM.ZIP  Doom", std::string_view("DOOM.ZIP")});
    EXPECT_EQ(out,
              "{\"archive\":\"PEGASUS\",\"line\":\"E:\\\\DOOM.ZIP\"}\n"
              "{\"archive\":\"03/ORION\",\"box\":\"03\",\"line\":\"   more ← text\",\"entry\":\"DOOM.ZIP\"}\n"
              "{\"archive\":\"03/ORION\",\"box\":\"03\",\"line\":\"  orphan\",\"entry\":null}\n"
              "03/ORION\tDOOM.ZIP  Doom\n");
}

}  // namespace

// Every byte of every code page, alone and between quotes and backslashes, comes out as the
// JSON string of its printable form.
TEST(JsonString, OfCodePageTextIsThatOfItsPrintableForm) {
    std::vector<std::string> texts = {"", "DOOM.ZIP", "E:\\GAMES \"x\"\\", "\"\"\\\\"};
    for (int b = 0; b < 256; ++b) texts.push_back(std::string("a\"") + static_cast<char>(b) + "\\b" + static_cast<char>(b));
    for (const pc::CodePage codePage : pc::kCodePages) {
        for (const std::string& text : texts) {
            std::string printable, expected, out;
            cli::appendPrintable(printable, text, codePage);
            cli::appendJsonString(expected, printable);
            cli::appendPrintableJsonString(out, text, codePage);
            EXPECT_EQ(out, expected) << text << " in code page " << static_cast<int>(codePage);
        }
    }
}
