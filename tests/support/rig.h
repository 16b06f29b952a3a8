#pragma once
// The test rig: a temporary program directory and temporary drive directories with real
// files, a scripted console, a manual clock and a recording speaker, and the whole program
// (or one handler) run until the script is used up.
//
//   rig::Rig r;                       // C: and E: are directories under r.root()
//   r.writeFile(r.drive('E') / "DOOM.ZIP", "...");
//   r.press(pc::key::F8); r.type("pegasus"); r.press(pc::key::Enter);
//   r.run();                          // start-up, menu, key loop until the script ends
//   EXPECT_EQ(r.text(22, 55, 10), "FERTIG !!!");
//   EXPECT_EQ(r.attr(22, 55), 0xDF);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/dos.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"
#include "pc/pc.h"
#include "support/fixed_space.h"
#include "support/manual_clock.h"
#include "support/recording_speaker.h"
#include "support/scripted_console.h"
#include "toolkit/toolkit.h"

namespace rig {

// A temporary directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Raw file helpers (bytes, no conversion).
std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// Lines joined with CR LF after each (code page 437 expected; use dos::cp437 for umlauts).
std::string crlf(const std::vector<std::string>& lines);

// Screen reading for checkpoints and the rig alike: UTF-8 text of `len` cells, and the
// first place (row, column) where a UTF-8 text stands on the screen.
std::string screenText(const pc::TextScreen& screen, int row, int col, int len);
std::optional<std::pair<int, int>> findText(const pc::TextScreen& screen, std::string_view utf8);
// The number of screen cells a UTF-8 text takes (its code points).
int cellCount(std::string_view utf8);

class Rig {
public:
    Rig();  // program directory root()/prog, C: -> root()/c, E: -> root()/e
    ~Rig();

    const std::filesystem::path& root() const { return temp_.path(); }
    const std::filesystem::path& programDir() const { return programDir_; }
    std::filesystem::path drive(char letter) const;  // root()/<letter>, created on demand
    std::filesystem::path file(std::string_view name) const { return programDir_ / std::string(name); }

    // What a finished first start leaves in the program directory: the four configuration
    // files with their defaults, C:\CDARCHIV, and the name file "!1" of an archive PEGASUS,
    // so the program starts without the first-start guidance.
    void prepareSecondStart();
    // Copies the help file help/rt.pth of the source tree into the program directory.
    void installHelp();

    // Drive table of the run (before the program objects are built).
    void mapDrive(char letter, const std::filesystem::path& target);  // "auto" as a path for auto
    void unmapDrive(char letter);
    const std::filesystem::path& mountsFile() const { return mountsFile_; }

    // Script
    void press(std::uint16_t key);
    void type(std::string_view utf8);  // each character as its key
    void click(int row, int col);      // left press and release
    void mouse(pc::MouseAction action, int row, int col, int button = 0);
    void at(ScriptedConsole::Checkpoint checkpoint);  // runs when the program next waits

    // Runs: the whole program, or start-up and the menu followed by one handler. Both end
    // when the program ends or the script is used up. Return true when the script ran out.
    bool run(menu::MenuRest* rest = nullptr);  // `rest` looks at each rest in the main menu
    bool runHandler(const std::function<void(frame::Programm&)>& handler);
    // Runs anything against the built objects until it returns or the script runs out.
    bool runUntilScriptEnds(const std::function<void()>& body);

    // Throws the program's objects away (the files and the rest of the script stay), so
    // that the next run starts the program afresh.
    void restart();

    // The program's objects, built on first use from the drive table above.
    frame::Programm& programm();
    toolkit::Toolkit& tk();
    dos::Dos& dos();
    pc::Pc& pc();

    // What the user saw at the last wait: UTF-8 text and attribute bytes of screen cells.
    const pc::TextScreen& screen() const { return console_.shown(); }
    std::string text(int row, int col, int len) const;     // UTF-8
    std::string rawText(int row, int col, int len) const;  // code page 437
    // As many cells from row/col as `like` takes: EXPECT_EQ(r.textLike(4, 6, "<F10>"), "<F10>").
    std::string textLike(int row, int col, std::string_view like) const { return text(row, col, cellCount(like)); }
    std::uint8_t attr(int row, int col) const;
    std::optional<std::pair<int, int>> find(std::string_view utf8) const { return findText(screen(), utf8); }

    const std::vector<pc::Tone>& tones() const { return speaker_.tones(); }
    void clearTones() { speaker_.clear(); }
    RecordingSpeaker& speaker() { return speaker_; }
    ManualClock& clock() { return clock_; }
    FixedSpace& space() { return space_; }  // sizes of drives, also before the objects are built
    ScriptedConsole& console() { return console_; }

private:
    void build();

    TempDir temp_;
    std::filesystem::path programDir_;
    std::filesystem::path mountsFile_;
    dos::DriveTable table_;
    ManualClock clock_;
    RecordingSpeaker speaker_{clock_};
    ScriptedConsole console_;
    FixedSpace space_;
    std::unique_ptr<pc::Pc> pc_;
    std::unique_ptr<dos::Dos> dos_;
    std::unique_ptr<toolkit::Toolkit> tk_;
    std::unique_ptr<frame::Programm> programm_;
};

}  // namespace rig
