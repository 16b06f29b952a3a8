#pragma once
// A description as the old packers were given them, of any size: near and far repeats, long
// runs, DLE bytes (144) and every byte value, so that every way of coding bytes is used.

#include <cstddef>
#include <string>

namespace rig {

inline std::string sampleDescription(std::size_t size) {
    std::string text;
    for (unsigned line = 0; text.size() < size; ++line) {
        text += "\xDA\xC4 SUPERUTIL " + std::to_string(line % 97) + " \x90\x90 The best tool for DOS, version " +
                std::to_string(line * 7919 % 1000) + "\r\n";
        if (line % 50 == 0) text += std::string(300, static_cast<char>(line % 256));
        if (line % 13 == 0)
            for (int b = 0; b < 256; ++b) text += static_cast<char>((b * 37 + static_cast<int>(line)) % 256);
    }
    text.resize(size);
    return text;
}

}  // namespace rig
