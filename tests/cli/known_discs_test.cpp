// Discs known by what they are: a disc already archived is not archived again, a moved
// dump is remembered at its new place, --relink follows a moved folder of dumps, and a
// remembered dump that is now another disc is never read as the archive's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "support/disc_dumps.h"
#include "support/iso_builder.h"

namespace {

namespace fs = std::filesystem;
using clitest::cdarchiv;

// An image with one file, README.TXT holding `text`, and the volume label `label`.
std::string image(const std::string& label, const std::string& text) {
    rig::IsoBuilder iso;
    iso.addFile(0, "README.TXT", text);
    std::string bytes = iso.image();
    std::string field = label;
    field.resize(32, ' ');
    bytes.replace(16 * 2048 + 40, 32, field);
    return bytes;
}

std::string record(const fs::path& file) { return rig::readFile(file); }

struct Shelf {
    rig::TempDir temp;
    fs::path shelf = temp.path() / "shelf", dumps = temp.path() / "dumps";
    clitest::Result call(std::vector<std::string> args) {
        args.insert(args.begin(), {"--shelf", shelf.string()});
        return cdarchiv(args);
    }
    clitest::Result archive(const std::vector<std::string>& discs) {
        std::vector<std::string> args = {"--no-catalogue", "--archive"};
        args.insert(args.end(), discs.begin(), discs.end());
        return call(args);
    }
};

TEST(KnownDiscs, ADiscAlreadyOnTheShelfIsNotArchivedAgain) {
    Shelf s;
    rig::writeFile(s.dumps / "one.iso", image("ONE", "1"));
    ASSERT_EQ(s.archive({(s.dumps / "one.iso").string()}).status, cli::kFound);
    const std::string before = record(s.shelf / "01" / "ONE.cd");
    EXPECT_NE(before.find("\r\ndump "), std::string::npos) << before;

    const auto again = s.archive({(s.dumps / "one.iso").string()});

    EXPECT_EQ(again.status, cli::kFound) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("one.iso: schon archiviert als 01/ONE."), std::string::npos) << again.err;
    EXPECT_FALSE(fs::exists(s.shelf / "01" / "!2"));
    EXPECT_EQ(record(s.shelf / "01" / "ONE.cd"), before);
}

TEST(KnownDiscs, TheSameDiscAtANewPathIsRememberedThere) {
    Shelf s;
    rig::writeFile(s.dumps / "one.iso", image("ONE", "1"));
    ASSERT_EQ(s.archive({(s.dumps / "one.iso").string()}).status, cli::kFound);
    fs::create_directories(s.temp.path() / "moved");
    fs::rename(s.dumps / "one.iso", s.temp.path() / "moved" / "one.iso");

    const auto moved = s.archive({(s.temp.path() / "moved" / "one.iso").string()});

    EXPECT_EQ(moved.status, cli::kFound) << moved.err;
    EXPECT_EQ(moved.out, "");
    EXPECT_NE(moved.err.find("schon archiviert als 01/ONE; die CD war unter " + (s.dumps / "one.iso").string() + ", jetzt hier."),
              std::string::npos)
        << moved.err;
    EXPECT_EQ(record(s.shelf / "01" / "ONE.cd").substr(0, record(s.shelf / "01" / "ONE.cd").find('\r')),
              (s.temp.path() / "moved" / "one.iso").string());
    EXPECT_FALSE(fs::exists(s.shelf / "01" / "!2"));
}

TEST(KnownDiscs, RelinkFollowsAMovedFolderOfDumpsDiscByDisc) {
    Shelf s;
    rig::writeFile(s.dumps / "one.iso", image("ONE", "1"));
    rig::writeFile(s.dumps / "sub" / "two.iso", image("TWO", "2"));
    rig::writeFile(s.dumps / "three.iso", image("THREE", "3"));
    ASSERT_EQ(s.archive({(s.dumps / "one.iso").string(), (s.dumps / "sub" / "two.iso").string(), (s.dumps / "three.iso").string()})
                  .status,
              cli::kFound);
    const fs::path moved = s.temp.path() / "dumps-old";
    fs::rename(s.dumps, moved);
    rig::writeFile(moved / "three.iso", image("OTHER", "3"));  // another disc in three's place

    const auto relinked = s.call({"--relink", s.dumps.string(), moved.string()});

    EXPECT_EQ(relinked.status, cli::kNothingFound);
    EXPECT_EQ(relinked.out, "01/ONE\t" + (moved / "one.iso").string() + "\n01/TWO\t" + (moved / "sub" / "two.iso").string() + "\n");
    EXPECT_NE(relinked.err.find("01/THREE: nicht umgestellt: unter " + (moved / "three.iso").string() + " liegt eine andere CD."),
              std::string::npos)
        << relinked.err;
    EXPECT_EQ(record(s.shelf / "01" / "THREE.cd").substr(0, (s.dumps / "three.iso").string().size()), (s.dumps / "three.iso").string());
    fs::create_directories(s.temp.path() / "target");
    EXPECT_EQ(s.call({"--copy", "01/TWO", "E:\\README.TXT", (s.temp.path() / "target").string()}).status, cli::kFound);
    EXPECT_EQ(rig::readFile(s.temp.path() / "target" / "README.TXT"), "2");
}

TEST(KnownDiscs, ARememberedDumpThatIsNowAnotherDiscIsRefusedNamingThePath) {
    Shelf s;
    const fs::path dump = s.dumps / "one.iso", target = s.temp.path() / "target";
    rig::writeFile(dump, image("ONE", "1"));
    ASSERT_EQ(s.archive({dump.string()}).status, cli::kFound);
    rig::writeFile(dump, image("OTHER", "X"));
    fs::create_directories(target);

    const auto copied = s.call({"--copy", "01/ONE", "E:\\README.TXT", target.string()});

    EXPECT_EQ(copied.status, cli::kFailed);
    EXPECT_NE(copied.err.find("unter " + dump.string() + " liegt eine andere CD als die von 01/ONE"), std::string::npos) << copied.err;
    EXPECT_TRUE(fs::is_empty(target));

    fs::remove(dump);
    const auto gone = s.call({"--copy", "01/ONE", "E:\\README.TXT", target.string()});
    EXPECT_EQ(gone.status, cli::kFailed);
    EXPECT_NE(gone.err.find("die CD von 01/ONE ist nicht lesbar: " + dump.string() + ": Datei oder Verzeichnis nicht gefunden."),
              std::string::npos)
        << gone.err;
}

TEST(KnownDiscs, ARecordWithoutIdentityIsTakenAndGainsOne) {
    Shelf s;
    const fs::path dump = s.dumps / "one.iso";
    rig::writeFile(dump, image("ONE", "1"));
    ASSERT_EQ(s.archive({dump.string()}).status, cli::kFound);
    rig::writeFile(s.shelf / "01" / "ONE.cd", dump.string() + "\r\n");  // as older versions wrote it

    const auto again = s.archive({dump.string()});

    EXPECT_EQ(again.status, cli::kFound) << again.err;
    EXPECT_NE(again.err.find("schon archiviert als 01/ONE."), std::string::npos) << again.err;
    EXPECT_NE(record(s.shelf / "01" / "ONE.cd").find("\r\ndump "), std::string::npos);
}

TEST(KnownDiscs, ABinIsArchivedThroughItsCueSheetOnlyOnce) {
    Shelf s;
    rig::writeFile(s.dumps / "game.bin", rig::rawSectors(image("GAME", "g"), rig::Sectors::mode1Raw));
    rig::writeFile(s.dumps / "game.cue", rig::cueSheet("GAME.BIN", "MODE1/2352"));
    rig::writeFile(s.dumps / "alone.bin", image("ALONE", "a"));

    const auto result = s.archive({(s.dumps / "alone.bin").string(), (s.dumps / "game.bin").string(), (s.dumps / "game.cue").string()});

    EXPECT_EQ(result.status, cli::kNothingFound);
    EXPECT_EQ(result.out, "1\t01/GAME\t" + (s.dumps / "game.cue").string() + "\n");
    EXPECT_NE(result.err.find("alone.bin: nicht archiviert: eine BIN-Datei allein wird nicht archiviert: bitte ihre .cue-Datei angeben."),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("game.bin"), std::string::npos) << result.err;
}

}  // namespace
