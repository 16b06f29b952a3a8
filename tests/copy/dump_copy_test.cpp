// F2 from a disc dump that ends before the sectors its cue sheet or Nero footer claims:
// the copy fails with message 2, and an older file of the target's name stays as it was.

#include <gtest/gtest.h>

#include <string>

#include "copy/copy.h"
#include "copy_rig.h"
#include "pc/input.h"
#include "support/disc_dumps.h"
#include "support/iso_builder.h"

namespace fs = std::filesystem;
using copytest::CopyRig;
using copytest::onScreen;

namespace {

TEST(CopyFromADump, ADumpShorterThanItClaimsShowsMessage2AndKeepsTheOldFile) {
    rig::IsoBuilder iso;
    std::string doom(200 * 1024, '\0');
    for (std::size_t i = 0; i < doom.size(); ++i) doom[i] = char(i * 7 + i / 2048);
    iso.addFile(0, "DOOM.ZIP", doom);
    const std::string image = iso.image();
    const std::size_t blocks = image.size() / 2048;  // DOOM.ZIP's 100 blocks are the last ones
    for (const char* dump : {"cd.cue", "cd.nrg"}) {
        SCOPED_TRACE(dump);
        CopyRig r;
        const fs::path dumps = r.root() / "dumps";
        // The BIN ends 1000 bytes into the last sector; the Nero image lacks the last 40
        // blocks its footer claims.
        rig::writeFile(dumps / "cd.bin", rig::rawSectors(image, rig::Sectors::mode1Raw).substr(0, (blocks - 1) * 2352 + 1000));
        rig::writeFile(dumps / "cd.cue", rig::cueSheet("cd.bin", "MODE1/2352"));
        rig::writeFile(dumps / "cd.nrg", rig::neroImage(image.substr(0, (blocks - 40) * 2048), {}, rig::Sectors::plain, blocks));
        r.mapDrive('E', dumps / dump);
        rig::writeFile(r.copied("DOOM.ZIP"), "alt");

        bool message2 = false;
        r.at([&message2](const pc::TextScreen& s) {
            message2 = onScreen(s, "Hoppla, was ist denn da passiert?") && onScreen(s, "Disk voll? Schreibfehler? ETC.?");
        });
        r.press(pc::key::Enter);
        bool copied = true;
        r.runUntilScriptEnds([&] { copied = copy::COPYFILE(r.programm(), "E:\\DOOM.ZIP", "C:\\CDARCHIV\\DOOM.ZIP"); });

        EXPECT_FALSE(copied);
        EXPECT_TRUE(message2);
        EXPECT_TRUE(rig::readFile(r.copied("DOOM.ZIP")) == "alt") << "the older file was replaced";
    }
}

}  // namespace
