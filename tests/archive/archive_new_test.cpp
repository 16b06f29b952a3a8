// F8: naming, testing and listing a new CD, and registering it in its slot.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "archive/archive.h"
#include "archive/archive_state.h"
#include "archive_helpers.h"
#include "support/without_file_capabilities.h"

namespace {

// The ordinary CD of these tests: one file in the root and one in a folder, enough to fix the
// order of a listing.
void makeCd(const rig::Rig& r) {
    rig::writeFile(r.drive('E') / "README.TXT", "Willkommen");
    rig::writeFile(r.drive('E') / "GAMES" / "DOOM.ZIP", "PK");
}

// Nothing of the new archive exists: no name file, no listing, the loaded archive as before.
void expectNothingRegistered(const rig::Rig& r) {
    EXPECT_FALSE(store::exists(r, "!1"));
    EXPECT_FALSE(store::exists(r, "PEGASUS"));
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "* LEER *\r\n");
    EXPECT_EQ(store::content(r, "archiv.nr"), "0\r\n");
}

TEST(ArchiveNew, ListsTheCdRegistersItAndLoadsIt) {
    rig::Rig r;
    makeCd(r);
    bool askedForCd = false;
    pc::TextScreen finished;
    // The script types the name, ends the field with Enter, answers the request for the CD and
    // closes the final notice. Each callback looks at the screen before the next Enter removes it.
    r.type("pegasus");
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { askedForCd = store::shows(s, "Bitte CD PEGASUS") && store::shows(s, "einlegen..."); });
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { finished = s; });
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_TRUE(askedForCd);
    // The typed name is turned to upper case. The name files hold it padded to eight characters,
    // while the listing's file name and AKTUELL carry no padding.
    EXPECT_EQ(store::content(r, "!1"), "PEGASUS \r\n");
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "PEGASUS \r\n");
    EXPECT_EQ(store::content(r, "archiv.nr"), "1\r\n");
    // A folder's own entries come first and the contents of its subfolders after them, so
    // README.TXT in the root stands before DOOM.ZIP in GAMES.
    EXPECT_EQ(store::content(r, "PEGASUS"), rig::crlf({"E:\\GAMES", "E:\\README.TXT", "E:\\GAMES\\DOOM.ZIP"}));
    EXPECT_EQ(r.programm().AKTUELL, "PEGASUS");

    EXPECT_EQ(finished.text(22, 55, 14), "FERTIG !!!    ");
    EXPECT_EQ(finished.attr(22, 55), 0xDF);
    EXPECT_EQ(finished.text(23, 55, 22), std::string(22, ' '));
    EXPECT_EQ(finished.attr(23, 60), 0x5F);
    EXPECT_TRUE(finished.blink());
    EXPECT_TRUE(store::shows(finished, "Rufen Sie nun <F3> auf, um die Datei-Endung"));
    EXPECT_EQ(r.tk().settings.DIAERRTITLE, "WICHTIGER HINWEIS");
    EXPECT_EQ(store::sweeps(r), 3);
    EXPECT_EQ(store::beeps(r), 0);

    // The window is gone and the loaded-archive buttons are erased for the menu to redraw.
    EXPECT_FALSE(store::shows(r.screen(), "Wie möchten Sie die neue CD nennen? >"));
    for (int row : {6, 8, 10, 12}) EXPECT_EQ(r.text(row, 34, 44), std::string(44, ' ')) << row;
    EXPECT_EQ(r.attr(7, 40), 0x77);
}

TEST(ArchiveNew, NewArchiveTakesTheFirstGapAndShortNamesArePadded) {
    rig::Rig r;
    makeCd(r);
    store::writeSlot(r, 1, "ORION   ");
    store::writeSlot(r, 2, "VEGA    ");
    r.type("cd1");
    // The three Enters end the name field, answer the CD request and close the final notice.
    for (int i = 0; i < 3; ++i) r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_EQ(store::content(r, "!3"), "CD1     \r\n");
    // The slots were written by hand while archiv.nr still held 0, so counting that number up by
    // one would give 1, not 3.
    EXPECT_EQ(store::content(r, "archiv.nr"), "3\r\n");
    EXPECT_TRUE(store::exists(r, "CD1"));
    EXPECT_EQ(r.programm().AKTUELL, "CD1");
}

TEST(ArchiveNew, EightCharactersEndTheFieldAndEscAfterTypingStillArchives) {
    for (bool escape : {false, true}) {
        rig::Rig r;
        makeCd(r);
        // "andromed" has eight characters and ends the field without a key; an Enter there would
        // answer the CD request and put the script one step ahead. "pegasus" has seven and is
        // ended by Esc, which here accepts what was typed.
        r.type(escape ? "pegasus" : "andromed");
        if (escape) r.press(pc::key::Esc);
        r.press(pc::key::Enter);
        r.press(pc::key::Enter);

        EXPECT_FALSE(r.runHandler(archive::BALKEN));

        EXPECT_EQ(store::content(r, "!1"), escape ? "PEGASUS \r\n" : "ANDROMED\r\n");
    }
}

// Folders of the CD that cannot be read: the rest is archived, and a notice after "FERTIG"
// says how many were skipped and which came first.
TEST(ArchiveNew, UnreadableFoldersAreSaidAfterFinishing) {
    rig::Rig r;
    makeCd(r);
    rig::writeFile(r.drive('E') / "GAMES" / "SECRET" / "A.TXT", "x");
    rig::writeFile(r.drive('E') / "ZZZ" / "B.TXT", "x");
    std::filesystem::permissions(r.drive('E') / "GAMES" / "SECRET", std::filesystem::perms::none);
    std::filesystem::permissions(r.drive('E') / "ZZZ", std::filesystem::perms::none);
    pc::TextScreen told;
    r.type("pegasus");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);
    // Taken at the notice about skipped folders. The two Enters that follow close it and the usual
    // final notice.
    r.at([&](const pc::TextScreen& s) { told = s; });
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);
    {
        // Permission bits do not stop a process that has root's file capabilities, so the run
        // needs this guard. The inner block limits it to the run.
        const rig::WithoutFileCapabilities likeAnyUser;
        EXPECT_FALSE(r.runHandler(archive::BALKEN));
    }
    // The rights are given back so that the tree can be read and removed again.
    std::filesystem::permissions(r.drive('E') / "GAMES" / "SECRET", std::filesystem::perms::owner_all);
    std::filesystem::permissions(r.drive('E') / "ZZZ", std::filesystem::perms::owner_all);

    EXPECT_EQ(told.text(22, 55, 10), "FERTIG !!!");
    EXPECT_TRUE(store::shows(told, "2 Verzeichnisse der CD konnten nicht gelesen werden, zuerst:"));
    // SECRET is named first although ZZZ lies in the root: GAMES is worked through with its
    // subfolders before ZZZ is opened.
    EXPECT_TRUE(store::shows(told, "E:\\GAMES\\SECRET"));
    EXPECT_TRUE(store::shows(told, "UNVOLLSTÄNDIG"));
    EXPECT_EQ(store::content(r, "!1"), "PEGASUS \r\n");
    // An unreadable folder keeps its own line, since its parent could be read; A.TXT and B.TXT
    // inside such folders are missing.
    EXPECT_EQ(store::content(r, "PEGASUS"), rig::crlf({"E:\\GAMES", "E:\\README.TXT", "E:\\ZZZ", "E:\\GAMES\\DOOM.ZIP",
                                                        "E:\\GAMES\\SECRET"}));
    EXPECT_EQ(r.tk().settings.DIAERRTITLE, "WICHTIGER HINWEIS");
}

// Blank names and names that are no DOS file name: one beep, nothing written, no listing.
class RefusedName : public ::testing::TestWithParam<const char*> {};

// The name is checked before the CD is asked for, so the script needs no key beyond the Enter that
// ends the field, and the handler returns by itself.
TEST_P(RefusedName, OneBeepAndNothingHappens) {
    rig::Rig r;
    makeCd(r);
    r.type(GetParam());
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_EQ(store::beeps(r), 1);
    EXPECT_EQ(store::sweeps(r), 0);
    expectNothingRegistered(r);
    EXPECT_EQ(store::entries(r), (std::vector<std::string>{"aktuell.cfg", "archiv.nr", "cdrom.cfg", "ziel.cfg"}));
    EXPECT_FALSE(store::shows(r.screen(), "Wie möchten Sie die neue CD nennen? >"));
    EXPECT_EQ(r.attr(7, 40), 0x77);
}

// A dot is refused too: it would give the listing an extension, while deletion tells archives
// apart by the part before the dot.
INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
                         ::testing::Values("", "   ", "MY CD", "A|B", "A>B", "A<B", "A.B", "A\\B", "A/B", "E:X",
                                           "*", "A?B", "A^B"));

// A name another file of the program directory already has: a beep, the notice, and the
// field again, empty.
class TakenName : public ::testing::TestWithParam<const char*> {};

// A clash counts on the name before the dot and in any case: "rt" meets rt.pth, "AKTUELL" meets
// aktuell.cfg. This matters for deletion, which removes an archive's files by that same part of
// the name.
TEST_P(TakenName, IsRefusedWithANoticeAndAskedForAgain) {
    rig::Rig r;
    makeCd(r);
    store::writeSlot(r, 1, "PEGASUS ");
    rig::writeFile(r.file("PEGASUS"), rig::crlf({"E:\\OLD.TXT"}));
    rig::writeFile(r.file("cdarchiv"), "the program");
    rig::writeFile(r.file("rt.pth"), "help");
    bool noticeShown = false;
    bool fieldEmptyAgain = false;
    r.type(GetParam());
    // For "cdarchiv" a further Enter would close the notice before the callback has seen it.
    if (std::string_view(GetParam()).size() < 8) r.press(pc::key::Enter);  // eight characters end the field
    r.at([&](const pc::TextScreen& s) { noticeShown = store::shows(s, "ist schon vergeben!") && store::shows(s, "NAME VERGEBEN"); });
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { fieldEmptyAgain = s.text(22, 43, 8) == std::string(8, ' '); });

    EXPECT_TRUE(r.runHandler(archive::BALKEN));  // the script ends in the name field

    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(fieldEmptyAgain);
    EXPECT_EQ(r.tk().settings.DIAERRTITLE, " Fehler ");  // the notice's own title is put back
    EXPECT_EQ(store::beeps(r), 1);
    EXPECT_EQ(store::content(r, "PEGASUS"), rig::crlf({"E:\\OLD.TXT"}));
    EXPECT_EQ(store::content(r, "cdarchiv"), "the program");
    EXPECT_FALSE(store::exists(r, "!2"));
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "* LEER *\r\n");
}

// "!3" and "finde" match no file set up here, so a name can be taken without a file on disk.
INSTANTIATE_TEST_SUITE_P(Names, TakenName, ::testing::Values("pegasus", "PeGaSuS", "cdrom", "AKTUELL", "ziel",
                                                             "cdarchiv", "rt", "!3", "finde"));

TEST(ArchiveNew, AfterATakenNameAnotherNameIsArchived) {
    rig::Rig r;
    makeCd(r);
    store::writeSlot(r, 1, "PEGASUS ");
    rig::writeFile(r.file("PEGASUS"), rig::crlf({"E:\\OLD.TXT"}));
    r.type("pegasus");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);  // the notice
    r.type("orion");
    for (int i = 0; i < 3; ++i) r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_EQ(store::content(r, "!2"), "ORION   \r\n");
    EXPECT_EQ(store::content(r, "ORION"), rig::crlf({"E:\\GAMES", "E:\\README.TXT", "E:\\GAMES\\DOOM.ZIP"}));
    EXPECT_EQ(store::content(r, "PEGASUS"), rig::crlf({"E:\\OLD.TXT"}));
}

// The drive test and the two kinds of CD that cannot be archived.
struct Refusal {
    const char* what;
    std::vector<std::string> cdFiles;  // on E:, relative paths; none: an empty directory
    const char* cdromCfg;              // the drive designation in cdrom.cfg
    bool unmapE;
    const char* line1;
    const char* line2;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.what; }

class CdRefused : public ::testing::TestWithParam<Refusal> {};

// The drive is tested after the CD request, hence two Enters before the callback. The beeps are
// counted inside it, so both have to sound before the notice waits for its key.
TEST_P(CdRefused, TwoBeepsTheNoticeAndNothingRegistered) {
    const Refusal& c = GetParam();
    rig::Rig r;
    if (c.unmapE) r.unmapDrive('E');
    for (const std::string& file : c.cdFiles) rig::writeFile(r.drive('E') / file, "x");
    rig::writeFile(r.file("cdrom.cfg"), rig::crlf({c.cdromCfg}));
    bool noticeShown = false;
    long beepsAtNotice = -1;
    r.type("pegasus");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);  // insert the CD
    r.at([&](const pc::TextScreen& s) {
        noticeShown = store::shows(s, c.line1) && store::shows(s, c.line2);
        beepsAtNotice = store::beeps(r);
    });
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(beepsAtNotice, 2);
    EXPECT_EQ(r.tk().settings.DIAERRTITLE, "ARCHIVIEREN");
    expectNothingRegistered(r);
    // A successful run has blinking switched on at its finish display; a refusal must leave it
    // off.
    EXPECT_FALSE(r.tk().screen().blink());
    // The name stays in the field for the next try.
    EXPECT_EQ(r.programm().state<archive::ArchiveState>().CDNAME, "PEGASUS ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CdRefused,
    ::testing::Values(Refusal{"unmapped", {}, "E:", true, "Laufwerk E:", "ist nicht bereit!"},
                      Refusal{"empty", {}, "E:", false, "Laufwerk E:", "ist nicht bereit!"},
                      Refusal{"noColon", {"A.TXT"}, "E ", false, "Laufwerk E ", "ist nicht bereit!"},
                      Refusal{"digit", {"A.TXT"}, "1:", false, "Laufwerk 1:", "ist nicht bereit!"},
                      Refusal{"long", {"A.TXT"}, "E:\\GAMES", false, "Laufwerk E:\\GAMES", "ist nicht bereit!"},
                      Refusal{"ds1", {"dsinfo/dskat.txt", "A.TXT"}, "E:", false,
                              "DS-CD Nr. 1 - Verzeichnisstruktur FALSCH!", "Keine Archivierung möglich!"},
                      Refusal{"ds2", {"DSKAT.TXT"}, "E:", false, "Vermutlich DS-CD Nr. 2",
                              "Mal gepackte, mal ungepackte Dateien - Keine Archivierung möglich!"},
                      Refusal{"both", {"dsinfo/dskat.txt", "dskat.txt"}, "E:", false,
                              "DS-CD Nr. 1 - Verzeichnisstruktur FALSCH!", "Keine Archivierung möglich!"}),
    [](const auto& info) { return std::string(info.param.what); });

// The hidden file is enough for the drive to count as ready, since the notice is not "ist nicht
// bereit!", but it gives no line in the listing. A listing without lines is treated as a failure
// and takes no slot.
TEST(ArchiveNew, AListingOfHiddenEntriesOnlyRegistersNothing) {
    rig::Rig r;
    rig::writeFile(r.drive('E') / ".hidden", "x");
    bool noticeShown = false;
    r.type("pegasus");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { noticeShown = store::shows(s, "Die CD PEGASUS konnte nicht archiviert werden:"); });
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(store::beeps(r), 2);
    expectNothingRegistered(r);
}

// Runs F8 with files limited to 512 bytes, in the child process of a death test.
void archiveWithFileSizeLimit(rig::Rig& r) {
    // By default SIGXFSZ ends the process. Ignored, it lets a write beyond the limit fail with an
    // error that the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    r.runHandler(archive::BALKEN);
    std::_Exit(4);  // the notice never came
}

// A listing that cannot be written (the file size limit stands in for a full disk) leaves
// nothing behind: no listing, no name file, the loaded archive as before.
TEST(ArchiveNew, AListingThatFailsRegistersNothing) {
    rig::Rig r;
    // The folder lines of the root alone come to 10 * 28 + 40 * 29 = 1440 bytes, counting "E:\"
    // and the line end, well beyond the 512 allowed.
    for (int i = 0; i < 50; ++i) rig::writeFile(r.drive('E') / ("A_LONG_DIRECTORY_NAME_" + std::to_string(i)) / "FILE.ZIP", "x");
    r.type("pegasus");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);
    r.at([&r](const pc::TextScreen& s) {
        const bool told = store::shows(s, "Die CD PEGASUS konnte nicht archiviert werden:") && store::beeps(r) == 2;
        // The exit code carries the result: 0 for the right notice after two beeps, 3 for anything
        // else on the screen, 4 when the handler returned without reaching this callback. _Exit
        // skips destructors, so the child does not tear down the rig that the parent checks next.
        std::_Exit(told ? 0 : 3);
    });

    EXPECT_EXIT(archiveWithFileSizeLimit(r), ::testing::ExitedWithCode(0), "");

    expectNothingRegistered(r);
    // Finds what the checks on fixed names would miss, such as a half-written listing under a
    // temporary name.
    EXPECT_EQ(store::entries(r), (std::vector<std::string>{"aktuell.cfg", "archiv.nr", "cdrom.cfg", "ziel.cfg"}));
}

}  // namespace
