// The music macro parser on arbitrary text: never crashes, never produces endless or
// impossible tones.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/music.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto tones = pc::parseMusic(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& tone : tones) {
        if (!std::isfinite(tone.frequency) || !std::isfinite(tone.milliseconds)) __builtin_trap();
        if (tone.frequency < 0 || tone.milliseconds < 0) __builtin_trap();
    }
    return 0;
}
