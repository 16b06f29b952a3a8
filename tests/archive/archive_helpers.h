#pragma once
// Small helpers for the tests of the drive setup and the archive store: what the store's
// files hold, which sounds were played, whether a text stands anywhere on the screen.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/cp437.h"
#include "pc/speaker.h"
#include "support/rig.h"

namespace store {

inline bool isBeep(const pc::Tone& t) { return t.frequency == 800 && t.milliseconds == 4.5 * pc::kTickMillis; }

inline long beeps(const rig::Rig& r) { return std::count_if(r.tones().begin(), r.tones().end(), isBeep); }

// Every attention sweep ends with its one 500 Hz tone.
inline long sweeps(const rig::Rig& r) {
    return std::count_if(r.tones().begin(), r.tones().end(), [](const pc::Tone& t) { return t.frequency == 500; });
}

// The row on which the text (UTF-8) stands, 0 when it is nowhere on the screen.
inline int rowOf(const pc::TextScreen& screen, std::string_view utf8) {
    const std::string wanted = dos::cp437(utf8);
    for (int row = 1; row <= pc::kRows; ++row)
        if (screen.text(row, 1, pc::kColumns).find(wanted) != std::string::npos) return row;
    return 0;
}
inline bool shows(const pc::TextScreen& screen, std::string_view utf8) { return rowOf(screen, utf8) != 0; }

inline void writeSlot(const rig::Rig& r, int slot, std::string_view name) {
    rig::writeFile(r.file("!" + std::to_string(slot)), rig::crlf({std::string(name)}));
}

inline bool exists(const rig::Rig& r, std::string_view name) { return std::filesystem::exists(r.file(name)); }
// The names in the program directory, sorted (temporary files would show here too).
inline std::vector<std::string> entries(const rig::Rig& r) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(r.programDir())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
inline std::string content(const rig::Rig& r, std::string_view name) { return rig::readFile(r.file(name)); }

}  // namespace store
