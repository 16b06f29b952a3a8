// The start sequence: toolkit settings, the screen frame, the configuration files with
// their defaults, the status line and the first-start flag. It runs once per program run
// and only ever creates missing files.

#include "archive/archive_register.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "frame/config_files.h"
#include "frame/failure_notice.h"
#include "frame/main_menu.h"
#include "frame/programm.h"

namespace {

constexpr std::string_view kCdarchivDir = "C:\\CDARCHIV";

void assignToolkitSettings(toolkit::Toolkit& tk) {
    toolkit::Settings& s = tk.settings;
    // Standard input and the mouse.
    s.STDVIEWPORT = 80;
    s.STDDELATTR = 0;
    s.STDINPATTR = 0;
    s.STDINPDEL = -1;
    s.MDOUBLECLICKTIME = 6;
    s.MBOXTXTATTR = 0x20;
    s.MBOXKEYATTR = 0x2E;
    s.MSLEFTARROW = 0x11;
    s.MSRIGHTARROW = 0x10;
    s.MSUPARROW = 0x1E;
    s.MSDOWNARROW = 0x1F;
    s.MSPATTERN = 0xB1;
    s.MSHORIZPTR = 0x1D;
    s.MSVERTPTR = 0x12;
    s.MSPATATTR = 0x08;
    s.MSPTRATTR = 0x1E;
    tk.INITWINDOWS();
    // The input field, the help text and the help window.
    s.DBCONFIRM = 0;
    s.DBVIEWPORT = 80;
    s.DBVIEWATTR = 0x17;
    s.DBINPATTR = 0x20;
    s.DBDATECHAR = "/";
    s.DBDECCHAR = ".";
    s.HLPINDENT = -1;
    s.HLPINSLINE = -1;
    s.HLPKEEPPAGES = -1;
    s.HLPBUFFER = -1;
    s.HLPTABSIZE = 8;
    s.HLPTITLEATTR = 0x3F;
    s.HLPFRAMEATTR = 0x31;
    s.HLPTXTATTR = 0x30;
    s.HLPMARKATTR = 0x3E;
    s.HLPBARATTR = 0x1F;
    s.HELPTITLE = dos::cp437(" Hilfe ");
    s.HELPFRAMEATTR = 0x7F;
    s.HELPTITLEATTR = 0x7E;
    s.HELPSHADOW = 0;
    s.HELPBUTTONS = -1;
    // Dialogues.
    tk.DIASETPALETTE(1);
    s.DIATITLEPOS = 2;
    s.DIACTRTITLEPOS = 7;
    s.DIASHADOW = 2;
    s.DIALISTMAX = 10;
    s.DIACURSFLAG = 1;
    s.DIAINPUTSIZE = 25;
    s.DIAERRTITLE = dos::cp437(" Fehler ");
    s.DIAEDTITLEPOS = 2;
    s.DIAEDFRAMETYPE = 2;
    s.DIAEDSHAD = 0;
    s.DIAEDAUTOBREAK = 1;
}

// The frame window stays open for the whole run; everything later is drawn inside or over it.
void drawFrame(toolkit::Toolkit& tk) {
    tk.WFILLSCREEN(0x17);
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);
}

bool exists(Programm& p, std::string_view name) { return p.tk.EXISTS(p.dir, name); }

void createCdromCfg(Programm& p) {
    if (!exists(p, config::kCdromCfg)) config::writeLine(p, config::kCdromCfg, config::kDefaultCdrom);
    if (exists(p, config::kCdromCfg)) p.CDROM = config::itemRead(p, config::kCdromCfg);
}

// The default target directory is made only together with a new ziel.cfg. It lies on
// drive C:, not in the program directory, so a failure to make it is told and start-up
// goes on: the user can still choose another target with F9.
void createZielCfg(Programm& p) {
    if (exists(p, config::kZielCfg)) {
        p.ZIEL = config::lineRead(p, config::kZielCfg);
        return;
    }
    config::writeLine(p, config::kZielCfg, config::kDefaultZiel);
    runGuarded(p, [&p] {
        if (!p.tk.EXISTS(kCdarchivDir)) p.dos.makeDirectory(kCdarchivDir);
    });
}

void createArchivNr(Programm& p) {
    if (exists(p, config::kArchivNr)) return;
    p.ZAHL = std::string(config::kDefaultArchivNr);
    config::writeLine(p, config::kArchivNr, p.ZAHL);
}

void createAktuellCfg(Programm& p) {
    if (!exists(p, config::kAktuellCfg)) config::writeLine(p, config::kAktuellCfg, config::kLeer);
}

}  // namespace

void startSequence(Programm& p) {
    dos::removeStaleTemporaries(p.dir);  // left by a run that was killed while writing
    finishInterruptedArchiving(p);
    p.tk.INITHARDWARE();
    assignToolkitSettings(p.tk);
    drawFrame(p.tk);
    createCdromCfg(p);
    createZielCfg(p);
    drawStatusZeile(p);
    createArchivNr(p);
    if (exists(p, "!*.*")) p.ANFANG = 1;  // any archive name file, even a stray one
    createAktuellCfg(p);
}
