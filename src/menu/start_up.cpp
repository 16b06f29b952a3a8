// The start sequence: toolkit settings, the screen frame, the configuration files with
// their defaults, the status line and the first-start flag. It runs once per program run
// and only ever creates missing files.

#include "archive/archive_register.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "frame/config_files.h"
#include "frame/failure_notice.h"
#include "frame/menu_buttons.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"

using frame::Programm;

namespace menu {

namespace {

constexpr std::string_view kCdarchivDir = "C:\\CDARCHIV";

// The settings' values are the program's own (toolkit/settings.h); window management is
// prepared after the standard input and mouse settings, the dialogue palette chosen before
// the dialogue settings.
void assignToolkitSettings(toolkit::Toolkit& tk) {
    tk.settings = toolkit::Settings{};
    tk.INITWINDOWS();
    tk.DIASETPALETTE(1);
}

// The frame window stays open for the whole run; everything later is drawn inside or over it.
void drawFrame(toolkit::Toolkit& tk) {
    tk.WFILLSCREEN(0x17);
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);
}

void createCdromCfg(Programm& p) {
    if (!frame::files::anyMatches(p.dir, frame::files::kCdromCfg)) frame::files::writeLine(p.dir, frame::files::kCdromCfg, frame::config::kDefaultCdrom);
    if (frame::files::anyMatches(p.dir, frame::files::kCdromCfg)) p.CDROM = frame::files::itemRead(p.dir, frame::files::kCdromCfg);
}

// The default target directory is made only together with a new ziel.cfg. It lies on
// drive C:, not in the program directory, so a failure to make it is told and start-up
// goes on: the user can still choose another target with F9.
void createZielCfg(Programm& p) {
    if (frame::files::anyMatches(p.dir, frame::files::kZielCfg)) {
        p.ZIEL = frame::files::lineRead(p.dir, frame::files::kZielCfg);
        return;
    }
    frame::files::writeLine(p.dir, frame::files::kZielCfg, frame::config::kDefaultZiel);
    runGuarded(p, [&p] {
        if (!p.dos.exists(kCdarchivDir)) p.dos.makeDirectory(kCdarchivDir);
    });
}

void createArchivNr(Programm& p) {
    if (frame::files::anyMatches(p.dir, frame::files::kArchivNr)) return;
    p.ZAHL = std::string(frame::config::kDefaultArchivNr);
    frame::files::writeLine(p.dir, frame::files::kArchivNr, p.ZAHL);
}

void createAktuellCfg(Programm& p) {
    if (!frame::files::anyMatches(p.dir, frame::files::kAktuellCfg)) frame::files::writeLine(p.dir, frame::files::kAktuellCfg, frame::config::kLeer);
}

}  // namespace

void startSequence(Programm& p) {
    dos::removeStaleTemporaries(p.dir);  // left by a run that was killed while writing
    archive::finishInterruptedArchiving(p.dir);
    p.tk.INITHARDWARE();
    assignToolkitSettings(p.tk);
    drawFrame(p.tk);
    createCdromCfg(p);
    createZielCfg(p);
    drawStatusZeile(p);
    createArchivNr(p);
    if (frame::files::anyNameFile(p.dir)) p.ANFANG = 1;  // any archive name file, even a stray one
    createAktuellCfg(p);
}

}  // namespace menu
