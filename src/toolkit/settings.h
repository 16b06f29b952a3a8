#pragma once
// The toolkit's global settings, under their historical names, holding the values the
// program gives them at start-up; the toolkit honours them in what it draws.

#include <cstdint>
#include <string>

namespace toolkit {

struct Settings {
    // Standard input and the mouse.
    int STDINPDEL = -1;
    std::uint8_t MBOXTXTATTR = 0x20;
    std::uint8_t MBOXKEYATTR = 0x2E;
    std::uint8_t MSLEFTARROW = 0x11, MSRIGHTARROW = 0x10, MSUPARROW = 0x1E, MSDOWNARROW = 0x1F;
    std::uint8_t MSPATTERN = 0xB1;
    std::uint8_t MSHORIZPTR = 0x1D, MSVERTPTR = 0x12;
    std::uint8_t MSPATATTR = 0x08;
    std::uint8_t MSPTRATTR = 0x1E;
    // The input field, the help text and the help window.
    std::uint8_t DBINPATTR = 0x20;
    int HLPTABSIZE = 8;
    std::uint8_t HLPTITLEATTR = 0x3F, HLPFRAMEATTR = 0x31, HLPTXTATTR = 0x30, HLPMARKATTR = 0x3E, HLPBARATTR = 0x1F;
    std::string HELPTITLE = " Hilfe ";  // code page 437
    std::uint8_t HELPFRAMEATTR = 0x7F, HELPTITLEATTR = 0x7E;
    int HELPSHADOW = 0;
    int HELPBUTTONS = -1;
    // Dialogues.
    int DIATITLEPOS = 2;
    int DIASHADOW = 2;
    std::string DIAERRTITLE = " Fehler ";  // code page 437; title of every ERRCTRL box
};

}  // namespace toolkit
