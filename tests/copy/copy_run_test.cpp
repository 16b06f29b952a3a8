// F2, the copy run: the search in the listing, the target directory, the checks before a
// copy, and what the run shows and sounds.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>

#include "copy/copy.h"
#include "copy_rig.h"
#include "pc/input.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using copytest::CopyRig;
using copytest::onScreen;
using copytest::ticks;

namespace {

const std::string kCopied = dos::cp437(" ■ KOPIERT ■");

// Types a name into the 8-character field (a full field ends by itself).
void enterName(CopyRig& r, const std::string& name) {
    r.type(name);
    if (name.size() < 8) r.press(pc::key::Enter);
}

// Keeps the screen as it was at the program's next wait.
void keepScreen(CopyRig& r, pc::TextScreen& into) {
    r.at([&into](const pc::TextScreen& s) { into = s; });
}

bool onlyEntry(const fs::path& dir, const std::string& name) {
    auto it = fs::directory_iterator(dir);
    return it != fs::directory_iterator() && it->path().filename() == name && ++it == fs::directory_iterator();
}

TEST(CopyRun, CopiesTheTypedNameIntoTheTargetDirectoryAndAsksForTheNext) {
    CopyRig r;
    const std::string content = "PK\r\n\x1A\0\n\r"s;
    r.listing({"E:\\GAMES", "E:\\GAMES\\DOOM.ZIP"});
    r.cdFile("GAMES\\DOOM.ZIP", content);
    pc::TextScreen prompt, afterCopy;
    keepScreen(r, prompt);
    enterName(r, "doom");
    keepScreen(r, afterCopy);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(rig::readFile(r.copied("DOOM.ZIP")), content);
    EXPECT_EQ(rig::readFile(r.file("such.$$$")), "\\DOOM.ZIP\r\n");
    EXPECT_EQ(prompt.text(20, 8, 13), "<ESC> ABBRUCH");
    EXPECT_EQ(prompt.attr(20, 8), 0x5F);
    EXPECT_EQ(prompt.text(20, 54, 4), ".ZIP");
    EXPECT_EQ(prompt.attr(20, 54), 0x75);
    EXPECT_EQ(afterCopy.text(22, 8, 28), "E:\\GAMES\\DOOM.ZIP 8 Bytes   ");
    EXPECT_EQ(afterCopy.attr(22, 8), 0x5E);
    EXPECT_EQ(afterCopy.text(22, 60, 12), kCopied);
    EXPECT_EQ(afterCopy.attr(22, 60), 0x5E);
    EXPECT_EQ(afterCopy.text(21, 8, 7), "       ");
    EXPECT_EQ(afterCopy.attr(21, 8), 0x55);
    EXPECT_EQ(r.tones(), (std::vector<pc::Tone>{ticks(4000, 1), ticks(100, 6)}));
    // The window is closed and the message area cleared.
    EXPECT_EQ(r.text(22, 60, 12), std::string(12, ' '));
    EXPECT_EQ(r.attr(22, 60), 0x77);
}

struct SearchCase {
    const char* what;
    std::vector<std::string> listing;
    std::map<std::string, std::string> cdFiles;
    std::string copiedContent;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class CopyRunSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(CopyRunSearch, CopiesTheFirstLineHoldingBackslashNameAndSuffix) {
    CopyRig r;
    r.listing(GetParam().listing);
    for (const auto& [path, content] : GetParam().cdFiles) r.cdFile(path, content);
    enterName(r, "doom");
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(rig::readFile(r.copied("DOOM.ZIP")), GetParam().copiedContent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRunSearch,
    ::testing::Values(
        SearchCase{"NotANameEndingInIt", {"E:\\MYDOOM.ZIP", "E:\\DOOM.ZIPX"}, {{"MYDOOM.ZIP", "my"}, {"DOOM.ZIPX", "x"}}, "x"},
        SearchCase{"ADirectoryOfThatName",
                   {"E:\\MYDOOM.ZIP", "E:\\DOOM.ZIP\\README.TXT"},
                   {{"MYDOOM.ZIP", "my"}, {"DOOM.ZIP\\README.TXT", "readme"}},
                   "readme"},
        SearchCase{"TheFirstInListingOrder", {"E:\\B\\DOOM.ZIP", "E:\\A\\DOOM.ZIP"}, {{"A\\DOOM.ZIP", "a"}, {"B\\DOOM.ZIP", "b"}}, "b"},
        SearchCase{"CaseBlind", {"e:\\games\\doom.zip"}, {{"GAMES\\DOOM.ZIP", "doom"}}, "doom"}),
    [](const auto& info) { return std::string(info.param.what); });

struct NameCase {
    const char* what;
    std::string typed;
    std::optional<std::string> filter;  // the archive's filter file line
    std::string suffixShown;
    std::string searchLine;  // such.$$$
    std::string listingLine;
    std::string cdFile;
    std::string targetName;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class CopyRunNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CopyRunNames, BuildTheSearchTextAndTheTargetName) {
    const NameCase& c = GetParam();
    CopyRig r;
    if (c.filter) rig::writeFile(r.file("PEGASUS.spe"), rig::crlf({*c.filter}));
    r.listing({c.listingLine});
    r.cdFile(c.cdFile, "inhalt");
    pc::TextScreen prompt;
    keepScreen(r, prompt);
    enterName(r, c.typed);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(prompt.text(20, 54, static_cast<int>(c.suffixShown.size())), c.suffixShown);
    EXPECT_EQ(rig::readFile(r.file("such.$$$")), c.searchLine + "\r\n");
    EXPECT_EQ(rig::readFile(r.copied(c.targetName)), "inhalt");
    EXPECT_TRUE(onlyEntry(r.drive('C'), "CDARCHIV"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRunNames,
    ::testing::Values(
        NameCase{"BlanksRemoved", "MY DOC", {}, ".ZIP", "\\MYDOC.ZIP", "E:\\MYDOC.ZIP", "MYDOC.ZIP", "MYDOC.ZIP"},
        NameCase{"CutAtTheComma", "A,B", {}, ".ZIP", "\\A,B.ZIP", "E:\\ABC.ZIP", "ABC.ZIP", "A,B.ZIP"},
        NameCase{"TwoLetterSuffix", "doom", "*.GI ", ".GI ", "\\DOOM.GI", "E:\\DOOM.GI", "DOOM.GI", "DOOM.GI"},
        NameCase{"ArcSuffix", "doom", "*.ARJ", ".ARJ", "\\DOOM.ARJ", "E:\\X\\DOOM.ARJ", "X\\DOOM.ARJ", "DOOM.ARJ"}),
    [](const auto& info) { return std::string(info.param.what); });

// A name typed with its directory keeps it in the target: zzz\doom copies E:\ZZZ\DOOM.ZIP
// to the target's ZZZ\DOOM.ZIP, never over the target's own DOOM.ZIP. Where the directory
// is missing in the target, or the name could lead out of it, message 1 and no file.
struct TypedDirectory {
    const char* what;
    std::string typed;
    std::string listingLine;  // the hit
    bool targetHasZzz;
    std::string copiedTo;  // below C:\CDARCHIV; empty: message 1
};
void PrintTo(const TypedDirectory& c, std::ostream* os) { *os << c.what; }

class CopyRunTypedDirectory : public ::testing::TestWithParam<TypedDirectory> {};

TEST_P(CopyRunTypedDirectory, StaysBelowTheTargetDirectory) {
    const TypedDirectory& c = GetParam();
    CopyRig r;
    r.listing({"E:\\DOOM.ZIP", c.listingLine});
    r.cdFile("DOOM.ZIP", "the root's doom");
    r.cdFile("ZZZ\\DOOM.ZIP", "doom of zzz");
    rig::writeFile(r.copied("DOOM.ZIP"), "the target's own");
    if (c.targetHasZzz) fs::create_directories(r.copied("ZZZ"));
    pc::TextScreen told;
    enterName(r, c.typed);
    keepScreen(r, told);
    r.press(pc::key::Enter);  // the next name, or the notice

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(rig::readFile(r.copied("DOOM.ZIP")), "the target's own");
    if (c.copiedTo.empty()) {
        EXPECT_TRUE(onScreen(told, "Kopierpfad stimmt nämlich nicht!"));
        EXPECT_FALSE(fs::exists(r.copied("ZZZ/DOOM.ZIP")));
    } else {
        EXPECT_EQ(rig::readFile(r.copied(c.copiedTo)), "doom of zzz");
    }
    EXPECT_TRUE(onlyEntry(r.drive('C'), "CDARCHIV"));  // nothing beside the target directory
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRunTypedDirectory,
    ::testing::Values(TypedDirectory{"Kept", "zzz\\doom", "E:\\ZZZ\\DOOM.ZIP", true, "ZZZ/DOOM.ZIP"},
                      TypedDirectory{"Slash", "zzz/doom", "E:\\ZZZ/DOOM.ZIP", true, "ZZZ/DOOM.ZIP"},
                      TypedDirectory{"MissingInTheTarget", "zzz\\doom", "E:\\ZZZ\\DOOM.ZIP", false, ""},
                      TypedDirectory{"Parent", "..\\doom", "E:\\ZZZ\\..\\DOOM.ZIP", true, ""},
                      TypedDirectory{"Root", "\\doom", "E:\\ZZZ\\\\DOOM.ZIP", true, ""},
                      TypedDirectory{"Drive", "c:doom", "E:\\ZZZ\\C:DOOM.ZIP", true, ""},
                      TypedDirectory{"Here", ".\\doom", "E:\\ZZZ\\.\\DOOM.ZIP", true, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// The tune: C to B of octave 1 and 2, a sixteenth rest, B to C of octave 1 and 0, a
// thirty-second rest; sixty-fourth notes at 255 quarters a minute.
std::vector<double> notFoundTuneFrequencies() {
    const double scale[] = {264, 297, 330, 352, 396, 440, 495};
    std::vector<double> up, down;
    for (double octave : {0.5, 1.0})
        for (double f : scale) up.push_back(f * octave);
    for (double octave : {0.5, 0.25})
        for (int i = 6; i >= 0; --i) down.push_back(scale[i] * octave);
    up.push_back(0);
    up.insert(up.end(), down.begin(), down.end());
    up.push_back(0);
    return up;
}

// Temporary files that killed copies left in the target directory go at the next copy run
// into it; those of a process still running stay, and so does every other file.
TEST(CopyRun, RemovesTheTemporariesOfKilledCopiesFromTheTarget) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // a process that is gone
    const std::string stale = ".cdarchiv-tmp-" + std::to_string(child) + "-7-0";
    const std::string running = ".cdarchiv-tmp-" + std::to_string(getpid()) + "-7-0";
    CopyRig r;
    r.listing({"E:\\DOOM.ZIP"});
    r.cdFile("DOOM.ZIP", "doom");
    for (const std::string& name : {stale, running, std::string(".cdarchiv-tmpfile"), std::string("ALT.ZIP")})
        rig::writeFile(r.copied(name), std::string(100000, 'x'));
    enterName(r, "doom");
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(rig::readFile(r.copied("DOOM.ZIP")), "doom");
    EXPECT_FALSE(fs::exists(r.copied(stale)));
    for (const std::string& name : {running, std::string(".cdarchiv-tmpfile"), std::string("ALT.ZIP")})
        EXPECT_TRUE(fs::exists(r.copied(name))) << name;
}

TEST(CopyRun, ANameNotInTheListingPlaysTheTuneAndAsksAgain) {
    CopyRig r;
    r.target("C:\\NEU");
    r.listing({"E:\\MYDOOM.ZIP"});
    r.cdFile("MYDOOM.ZIP", "my");
    enterName(r, "doom");
    pc::TextScreen again;
    keepScreen(r, again);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    const std::vector<double> expected = notFoundTuneFrequencies();
    const auto& tones = r.tones();
    ASSERT_EQ(tones.size(), expected.size() + 1);
    const double sixtyFourth = 60000.0 / 255 / 16;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(tones[i].frequency, expected[i], 0.01) << i;
        const double length = i == 14 ? 4 * sixtyFourth : i + 1 == expected.size() ? 2 * sixtyFourth : sixtyFourth;
        EXPECT_NEAR(tones[i].milliseconds, length, 0.1) << i;
    }
    EXPECT_EQ(tones.back(), ticks(100, 6));
    // The tune is one alert (the bell without sound); the end of the run's tone is not.
    EXPECT_EQ(r.speaker().alerts(), (std::vector<std::vector<pc::Tone>>{{tones.begin(), tones.end() - 1}}));
    EXPECT_EQ(again.text(20, 46, 8), std::string(8, ' '));
    // The target directory was made before the search, and stays.
    EXPECT_TRUE(fs::is_directory(r.drive('C') / "NEU"));
    EXPECT_TRUE(fs::is_empty(r.drive('C') / "NEU"));
}

// Without sound the tune would tell nothing: "nicht gefunden" stands in the progress line,
// in place of the last copy's, while the next name is typed; a copy of that name then
// clears it.
TEST(CopyRun, ANameNotInTheListingShowsNichtGefundenUntilTheNextNameIsEntered) {
    CopyRig r;
    r.listing({"E:\\DOOM.ZIP", "E:\\QUAKE.ZIP"});
    r.cdFile("DOOM.ZIP", "doom");
    r.cdFile("QUAKE.ZIP", "quake");
    enterName(r, "doom");
    enterName(r, "heretic");
    pc::TextScreen notFound, nextCopied;
    keepScreen(r, notFound);
    enterName(r, "quake");
    keepScreen(r, nextCopied);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(notFound.text(22, 8, 64), dos::cp437("nicht gefunden") + std::string(50, ' '));
    EXPECT_EQ(notFound.attr(22, 8), 0x5E);
    EXPECT_EQ(notFound.attr(22, 22), 0x55);  // the rest of the line, " ■ KOPIERT ■" too, erased
    EXPECT_EQ(notFound.text(22, 60, 12), std::string(12, ' '));
    EXPECT_EQ(nextCopied.text(22, 8, 30), "E:\\QUAKE.ZIP 5 Bytes   " + std::string(7, ' '));
    EXPECT_EQ(nextCopied.text(22, 60, 12), kCopied);
    EXPECT_EQ(rig::readFile(r.copied("QUAKE.ZIP")), "quake");
}

struct TargetCase {
    const char* what;
    std::string ziel;
    std::string copiedTo;  // below C:
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.what; }

class CopyRunTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(CopyRunTargets, CopyIntoTheTargetDirectory) {
    CopyRig r;
    r.target(GetParam().ziel);
    r.listing({"E:\\DOOM.ZIP"});
    r.cdFile("DOOM.ZIP", "doom");
    enterName(r, "doom");
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(rig::readFile(r.hostPath('C', GetParam().copiedTo)), "doom");
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyRunTargets,
                         ::testing::Values(TargetCase{"RootWithBackslash", "C:\\", "DOOM.ZIP"},
                                           TargetCase{"RootWithoutBackslash", "C:", "DOOM.ZIP"},
                                           TargetCase{"ExistingDirectory", "c:\\cdarchiv", "CDARCHIV\\DOOM.ZIP"},
                                           TargetCase{"NewDirectory", "C:\\NEU", "NEU\\DOOM.ZIP"}),
                         [](const auto& info) { return std::string(info.param.what); });

struct EndCase {
    const char* what;
    std::string ziel;
    std::string line1, line2;
    std::string title;  // the notice's own, or the one last set (start-up's " Fehler ")
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class CopyRunEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(CopyRunEnds, WithANoticeBeforeTheSearch) {
    CopyRig r;
    r.target(GetParam().ziel);
    r.listing({"E:\\DOOM.ZIP"});
    r.cdFile("DOOM.ZIP", "doom");
    enterName(r, "doom");
    pc::TextScreen shown;
    keepScreen(r, shown);
    r.press(pc::key::Enter);  // confirms the notice

    r.runHandler(copy::KOPIERENUN);

    EXPECT_TRUE(onScreen(shown, GetParam().line1));
    EXPECT_TRUE(onScreen(shown, GetParam().line2));
    EXPECT_TRUE(onScreen(shown, "═" + GetParam().title + "═"));
    EXPECT_EQ(r.tk().settings.DIAERRTITLE, " Fehler ");  // a title of its own is put back
    EXPECT_EQ(r.tones(), (std::vector<pc::Tone>{ticks(100, 6)}));
    EXPECT_TRUE(fs::is_empty(r.drive('C') / "CDARCHIV"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRunEnds,
    ::testing::Values(EndCase{"TargetCannotBeMade", "C:\\FEHLT\\NEU", "Das Zielverzeichnis C:\\FEHLT\\NEU", "kann nicht angelegt werden!",
                              "ZIELVERZEICHNIS"},
                      EndCase{"DriveNotReady", "f:\\", "F: nicht bereit!", "Gepennt, was?", " Fehler "},
                      EndCase{"DriveOfTheDirectoryNotReady", "F:\\ZIEL", "F: nicht bereit!", "Gepennt, was?", " Fehler "}),
    [](const auto& info) { return std::string(info.param.what); });

struct ArchiveCase {
    const char* what;
    std::string aktuell;
    std::string line1;
    std::string title;
};
void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.what; }

class CopyRunWithoutArchive : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(CopyRunWithoutArchive, SaysSoAndWritesNothing) {
    CopyRig r;
    rig::writeFile(r.file("aktuell.cfg"), rig::crlf({GetParam().aktuell}));
    pc::TextScreen shown;
    keepScreen(r, shown);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_TRUE(onScreen(shown, GetParam().title));
    EXPECT_TRUE(onScreen(shown, GetParam().line1));
    EXPECT_TRUE(onScreen(shown, "Erst mit <F8> archivieren oder mit <F7> laden!"));
    EXPECT_EQ(r.tk().settings.DIAERRTITLE, " Fehler ");  // put back
    EXPECT_FALSE(fs::exists(r.file("such.$$$")));
    EXPECT_TRUE(r.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyRunWithoutArchive,
                         ::testing::Values(ArchiveCase{"NoneLoaded", "* LEER *", "Es ist noch kein CD-Archiv geladen!", "KEIN ARCHIV GELADEN"},
                                           ArchiveCase{"ListingMissing", "PEGASUS ", "Die Archiv-Datei PEGASUS fehlt!", "ARCHIV FEHLT"}),
                         [](const auto& info) { return std::string(info.param.what); });

struct FloppyCase {
    const char* what;
    std::uint64_t free, total;
    std::vector<std::uint16_t> answer;  // keys for the question, if it comes
    bool asked, copied;
};
void PrintTo(const FloppyCase& c, std::ostream* os) { *os << c.what; }

class CopyRunFloppy : public ::testing::TestWithParam<FloppyCase> {};

TEST_P(CopyRunFloppy, AUsedDiskIsWrittenToOnlyWhenTheUserSaysSo) {
    const FloppyCase& c = GetParam();
    CopyRig r;
    r.mapDrive('A', r.drive('A'));
    r.space().set('A', c.free, c.total);
    r.target("A:\\");
    r.listing({"E:\\DOOM.ZIP"});
    r.cdFile("DOOM.ZIP", "doom");
    enterName(r, "doom");
    pc::TextScreen shown;
    keepScreen(r, shown);
    for (std::uint16_t key : c.answer) r.press(key);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(onScreen(shown, "SOLL ICH KOPIEREN?"), c.asked);
    if (c.asked) {
        EXPECT_TRUE(onScreen(shown, "Gesamtspeicher A:   1,457,664 Bytes"));
        EXPECT_TRUE(onScreen(shown, "Verfügbar:     A:   1,213,952 Bytes"));
    }
    EXPECT_EQ(fs::exists(r.drive('A') / "DOOM.ZIP"), c.copied);
    EXPECT_EQ(r.dos().currentDrive(), 'C');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRunFloppy,
    ::testing::Values(FloppyCase{"EmptyDiskNoQuestion", 1457664, 1457664, {}, false, true},
                      FloppyCase{"Ja", 1213952, 1457664, {pc::charKey('j')}, true, true},
                      FloppyCase{"Nein", 1213952, 1457664, {pc::charKey('n')}, true, false},
                      FloppyCase{"Esc", 1213952, 1457664, {pc::key::Esc}, true, false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
