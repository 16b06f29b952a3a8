// The whole program under random use: thousands of seeded random keys and clicks against a
// program directory and a small BBS-style CD, through every dialogue. Nothing may crash or
// escape; whenever the program is back in its key loop, only the frame window is open and
// row 25 holds the status line; and files change only in the program directory and in the
// target directories the user chose.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "frame/config_files.h"
#include "frame/menu_buttons.h"
#include "pc/input.h"
#include "support/rig.h"

using frame::Programm;

namespace fs = std::filesystem;

namespace {

// What a directory tree holds: relative path -> file content, or "<dir>" for directories.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& root) {
    Snapshot result;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string key = fs::relative(entry.path(), root).string();
        result[key] = entry.is_directory() ? "<dir>" : rig::readFile(entry.path());
    }
    return result;
}

void makeFixtureCd(const fs::path& cd) {
    rig::writeFile(cd / "GAMES" / "DOOM.ZIP", std::string(5000, 'D'));
    rig::writeFile(cd / "GAMES" / "FILES.BBS", rig::crlf({"DOOM.ZIP   Doom, the shareware episode", "QUAKE.ZIP  Quake demo"}));
    rig::writeFile(cd / "UTILS" / "PKZIP.ZIP", "PK\x03\x04");
    rig::writeFile(cd / "UTILS" / "files.bbs", rig::crlf({"PKZIP.ZIP  the packer", "  (Windows 95 too)"}) + "\x1a");
    rig::writeFile(cd / "README.TXT", "readme\r\n");
}

class RandomInput {
public:
    explicit RandomInput(unsigned seed) : random_(seed) {}

    void push(rig::Rig& r) {
        int kind = pick(100);
        if (kind < 30) {
            r.press(pc::charKey(static_cast<std::uint8_t>(kPrintable[pick(static_cast<int>(kPrintable.size()))])));
        } else if (kind < 58) {
            r.press(static_cast<std::uint16_t>(pc::key::F1 + 0x100 * pick(10)));
        } else if (kind < 68) {
            r.press(pc::key::Enter);
        } else if (kind < 71) {
            r.press(pc::key::Esc);
        } else if (kind < 80) {
            r.press(kNavigation[pick(static_cast<int>(std::size(kNavigation)))]);
        } else if (kind < 86) {
            r.press(pc::altKey(kAltLetters[pick(static_cast<int>(kAltLetters.size()))]));
        } else {
            pushMouse(r);
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void pushMouse(rig::Rig& r) {
        int row = 1 + pick(25), col = 1 + pick(80);
        switch (pick(5)) {
        case 0:
        case 1: r.click(row, col); break;
        case 2: {  // a drag from one cell to another
            r.mouse(pc::MouseAction::Press, row, col);
            r.mouse(pc::MouseAction::Drag, 1 + pick(25), 1 + pick(80));
            r.mouse(pc::MouseAction::Release, 1 + pick(25), 1 + pick(80));
            break;
        }
        case 3: r.mouse(pick(2) ? pc::MouseAction::WheelUp : pc::MouseAction::WheelDown, row, col); break;
        default: r.click(row, col); r.mouse(pc::MouseAction::Release, row, col, 2); break;
        }
    }

    inline static const std::string kPrintable = "abcdefghijklmnopqrstuvwxyzE:\\. *?,1234567890";
    inline static const std::string kAltLetters = "ABCDEFGHXJN";
    static constexpr std::uint16_t kNavigation[] = {
        pc::key::Up, pc::key::Down, pc::key::Left, pc::key::Right, pc::key::PgUp, pc::key::PgDn,
        pc::key::CtrlPgUp, pc::key::CtrlPgDn, pc::key::Home, pc::key::End, pc::key::Ins, pc::key::Del,
        pc::key::Backspace, pc::key::Tab};

    std::mt19937 random_;
};

// "C:\DATEN" (any case) for a host path below the directory behind C:.
std::string dosDirectoryOf(const fs::path& hostDir, const fs::path& driveRoot, char letter) {
    std::string path = std::string(1, letter) + ":";
    for (const auto& part : fs::relative(hostDir, driveRoot))
        if (part != ".") path += "\\" + dos::upcase(dos::utf8ToCp437(part.string()));
    return path;
}

std::string withoutTrailingBackslash(std::string path) {
    while (path.size() > 2 && path.back() == '\\') path.pop_back();
    return path;
}

// At every rest in the main menu: only the frame window open, the status line in row 25;
// the targets the user gave are noted.
struct RestChecks final : menu::MenuRest {
    int rests = 0;
    std::set<std::string> targets{"C:\\CDARCHIV"};

    void reached(Programm& p) override {
        ++rests;
        ASSERT_EQ(p.tk.windowCount(), 1) << "a window is left open in the key loop";
        ASSERT_EQ(p.tk.screen().text(25, 1, 80), frame::statusZeile()) << "row 25 lost the status line";
        targets.insert(withoutTrailingBackslash(dos::upcase(p.ZIEL)));
    }
};

class RandomUse : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomUse, HoldsUpUnderTwentyThousandRandomKeysAndClicks) {
    rig::Rig r;
    r.prepareSecondStart();
    r.installHelp();
    makeFixtureCd(r.drive('E'));
    const fs::path driveC = r.drive('C'), driveE = r.drive('E');
    const Snapshot cBefore = snapshot(driveC), eBefore = snapshot(driveE);
    const std::set<std::string> rootBefore = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(r.root())) names.insert(entry.path().filename().string());
        return names;
    }();

    RandomInput input(GetParam());
    for (int i = 0; i < 20'000; ++i) input.push(r);

    RestChecks checks;
    int runs = 0;
    while (!r.console().used()) {
        r.restart();
        r.run(&checks);
        ++runs;
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(checks.rests, 1000) << "the script hardly reached the key loop";
    const std::set<std::string>& targets = checks.targets;
    RecordProperty("runs", runs);

    // Outside the program directory, a file may only be new or changed inside a target
    // directory, and a directory may only be new as a target.
    for (const auto& [drive, root, before] :
         {std::tuple{'C', driveC, cBefore}, std::tuple{'E', driveE, eBefore}}) {
        for (const auto& [path, content] : snapshot(root)) {
            auto old = before.find(path);
            if (old != before.end() && old->second == content) continue;
            fs::path host = root / path;
            std::string where = content == "<dir>" ? dosDirectoryOf(host, root, drive)
                                                   : dosDirectoryOf(host.parent_path(), root, drive);
            EXPECT_TRUE(targets.count(where)) << "written outside the program and target directories: " << host;
        }
        for (const auto& [path, content] : before)
            if (!fs::exists(root / path)) ADD_FAILURE() << "removed outside the program directory: " << root / path;
    }
    for (const auto& entry : fs::directory_iterator(r.root()))
        EXPECT_TRUE(rootBefore.count(entry.path().filename().string())) << "new entry " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, ::testing::Values(1u, 20261222u));

}  // namespace
