#pragma once
// The colour sets of the message and question boxes (DIASETPALETTE) and of the help viewer
// (SETHELPPALETTE). Internal to toolkit/.

#include <cstdint>

#include "toolkit/settings.h"

namespace toolkit {

struct BoxColours {
    std::uint8_t box;    // interior, frame and text lines
    std::uint8_t title;
};

struct DialogPalette {
    BoxColours notice;    // ERRCTRL
    BoxColours question;  // MSGCTRL
    std::uint8_t focusText, focusHot;  // the face of the chosen button of a question
};

// Palettes 1 to 3; any other number gives palette 1.
const DialogPalette& dialogPalette(int n);

// Assigns the help colours HLPTITLEATTR, HLPFRAMEATTR, HLPTXTATTR, HLPMARKATTR and
// HLPBARATTR of help palette n (1 to 3; others leave the settings as they are).
void applyHelpPalette(Settings& settings, int n);

}  // namespace toolkit
