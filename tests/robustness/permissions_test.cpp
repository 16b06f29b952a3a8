// The files and directories the program creates are never writable by others, whatever
// the umask it was started with.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "menu/main_menu.h"
#include "pc/input.h"
#include "support/rig.h"

namespace fs = std::filesystem;

namespace {

class OpenUmask {
public:
    OpenUmask() : old_(::umask(0)) {}
    ~OpenUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(Permissions, NothingTheProgramCreatesIsWritableByOthers) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "GAMES" / "DOOM.ZIP", "doom");
    rig::writeFile(r.file("aktuell.cfg"), rig::crlf({"PEGASUS "}));
    rig::writeFile(r.file("PEGASUS"), rig::crlf({"E:\\GAMES", "E:\\GAMES\\DOOM.ZIP"}));
    rig::writeFile(r.file("ziel.cfg"), rig::crlf({"C:\\NEU"}));
    OpenUmask openUmask;  // from here on, only the program creates files
    fs::remove(r.file("archiv.nr"));  // start-up writes it again
    r.press(pc::key::F2);  // the copy run makes C:\NEU and copies DOOM.ZIP into it
    r.type("doom");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);
    r.run();
    ASSERT_EQ(rig::readFile(r.drive('C') / "NEU" / "DOOM.ZIP"), "doom");

    for (const fs::path& created : {r.file("archiv.nr"), r.file("such.$$$"), r.drive('C') / "NEU",
                                    r.drive('C') / "NEU" / "DOOM.ZIP"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(created.c_str(), &st), 0) << created;
        EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << created << " is writable by others";
    }
}

}  // namespace
