#include "toolkit/palettes.h"

#include <array>

#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
// 1: notices bright white on red, questions bright white on blue; 2: both on light grey;
// 3: both on cyan. The chosen button of a question is black on green with yellow letters.
constexpr std::array<DialogPalette, 3> kDialogPalettes{{
    {{0x4F, 0x4E}, {0x1F, 0x1E}, 0x20, 0x2E},
    {{0x70, 0x74}, {0x70, 0x71}, 0x1F, 0x1E},
    {{0x30, 0x3F}, {0x30, 0x3E}, 0x1F, 0x1E},
}};

struct HelpColours {
    std::uint8_t title, frame, text, mark, bar;
};
// 3 is the cyan set the program's settings also hold.
constexpr std::array<HelpColours, 3> kHelpPalettes{{
    {0x7F, 0x70, 0x70, 0x71, 0x1F},
    {0x1F, 0x1B, 0x17, 0x1E, 0x71},
    {0x3F, 0x31, 0x30, 0x3E, 0x1F},
}};
}  // namespace

const DialogPalette& dialogPalette(int n) {
    return kDialogPalettes[n >= 1 && n <= 3 ? static_cast<std::size_t>(n - 1) : 0];
}

void applyHelpPalette(Settings& settings, int n) {
    if (n < 1 || n > 3) return;
    const HelpColours& c = kHelpPalettes[static_cast<std::size_t>(n - 1)];
    settings.HLPTITLEATTR = c.title;
    settings.HLPFRAMEATTR = c.frame;
    settings.HLPTXTATTR = c.text;
    settings.HLPMARKATTR = c.mark;
    settings.HLPBARATTR = c.bar;
}

void Toolkit::DIASETPALETTE(int n) { dialogPalette_ = n; }
void Toolkit::SETHELPPALETTE(int n) { applyHelpPalette(settings, n); }

}  // namespace toolkit
