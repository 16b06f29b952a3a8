#pragma once
// The toolkit's global settings, under their historical names. The program assigns them at
// start-up; the toolkit honours the ones that shape what it draws.

#include <cstdint>
#include <string>

namespace toolkit {

struct Settings {
    int STDVIEWPORT = 80;
    int STDDELATTR = 0;
    int STDINPATTR = 0;
    int STDINPDEL = -1;
    int MDOUBLECLICKTIME = 6;
    std::uint8_t MBOXTXTATTR = 0x20;
    std::uint8_t MBOXKEYATTR = 0x2E;
    std::uint8_t MSLEFTARROW = 0x11, MSRIGHTARROW = 0x10, MSUPARROW = 0x1E, MSDOWNARROW = 0x1F;
    std::uint8_t MSPATTERN = 0xB1;
    std::uint8_t MSHORIZPTR = 0x1D, MSVERTPTR = 0x12;
    std::uint8_t MSPATATTR = 0x08;
    std::uint8_t MSPTRATTR = 0x1E;
    int DBCONFIRM = 0;
    int DBVIEWPORT = 80;
    std::uint8_t DBVIEWATTR = 0x17;
    std::uint8_t DBINPATTR = 0x20;
    std::string DBDATECHAR = "/", DBDECCHAR = ".";
    int HLPINDENT = -1, HLPINSLINE = -1, HLPKEEPPAGES = -1, HLPBUFFER = -1;
    int HLPTABSIZE = 8;
    std::uint8_t HLPTITLEATTR = 0x3F, HLPFRAMEATTR = 0x31, HLPTXTATTR = 0x30, HLPMARKATTR = 0x3E, HLPBARATTR = 0x1F;
    std::string HELPTITLE = " Hilfe ";  // code page 437
    std::uint8_t HELPFRAMEATTR = 0x7F, HELPTITLEATTR = 0x7E;
    int HELPSHADOW = 0;
    int HELPBUTTONS = -1;
    int DIATITLEPOS = 2, DIACTRTITLEPOS = 7;
    int DIASHADOW = 2;
    int DIALISTMAX = 10;
    int DIACURSFLAG = 1;
    int DIAINPUTSIZE = 25;
    std::string DIAERRTITLE = " Fehler ";  // code page 437; title of every ERRCTRL box
    int DIAEDTITLEPOS = 2, DIAEDFRAMETYPE = 2, DIAEDSHAD = 0, DIAEDAUTOBREAK = 1;
};

}  // namespace toolkit
