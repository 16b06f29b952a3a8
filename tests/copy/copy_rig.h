#pragma once
// A program directory after a finished first start with the archive PEGASUS loaded: its
// name file, aktuell.cfg, the target C:\CDARCHIV, and a listing and CD files as a test
// writes them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/cp437.h"
#include "pc/speaker.h"
#include "support/rig.h"

namespace copytest {

class CopyRig : public rig::Rig {
public:
    CopyRig() {
        rig::writeFile(file("cdrom.cfg"), rig::crlf({"E:"}));
        rig::writeFile(file("archiv.nr"), rig::crlf({"0"}));
        rig::writeFile(file("!1"), rig::crlf({"PEGASUS "}));
        rig::writeFile(file("aktuell.cfg"), rig::crlf({"PEGASUS "}));
        target("C:\\CDARCHIV");
        std::filesystem::create_directories(drive('C') / "CDARCHIV");
    }

    void target(const std::string& ziel) { rig::writeFile(file("ziel.cfg"), rig::crlf({ziel})); }
    void listing(const std::vector<std::string>& lines) { rig::writeFile(file("PEGASUS"), rig::crlf(lines)); }
    // A file on the CD in drive E:, its path given as after "E:\" ("GAMES\DOOM.ZIP").
    void cdFile(const std::string& dosPath, std::string_view content) { rig::writeFile(hostPath('E', dosPath), content); }
    std::filesystem::path hostPath(char letter, std::string dosPath) const {
        for (char& ch : dosPath)
            if (ch == '\\') ch = '/';
        return drive(letter) / dosPath;
    }
    std::filesystem::path copied(const std::string& name) const { return drive('C') / "CDARCHIV" / name; }
};

// Does the text (UTF-8) stand anywhere on the screen?
inline bool onScreen(const pc::TextScreen& screen, std::string_view utf8) {
    const std::string wanted = dos::cp437(utf8);
    for (int row = 1; row <= pc::kRows; ++row)
        if (screen.text(row, 1, pc::kColumns).find(wanted) != std::string::npos) return true;
    return false;
}

inline pc::Tone ticks(double frequency, double count) { return pc::Tone{frequency, count * pc::kTickMillis}; }

}  // namespace copytest
