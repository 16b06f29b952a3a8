// F10: the CD-ROM drive designation, stored in cdrom.cfg and shown on the F10 button.
#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/menu_buttons.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "setup/setup.h"
#include "setup/setup_state.h"

using frame::Programm;

namespace setup {

using dos::cp437;

void LAUFWERK(Programm& p) {
    toolkit::Window window(p.tk, 19, 4, 6, 74, 0x75, 1, 0);
    p.tk.PRINTF(20, 6, cp437("Geben Sie bitte das CD-ROM-Laufwerk an:"), 0x7E);
    p.tk.PRINTF(21, 6, cp437("Also zum Beispiel:  D:  oder E:  oder F:  etc."), 0x7E);
    p.tk.PRINTF(23, 6, cp437("      Bitte nicht:  D   oder E   oder F   etc."), 0x74);

    // Whatever the two positions hold is stored, Esc included; the archiving's drive test
    // is what refuses a designation that is not a letter and a colon.
    std::string& CDROMMM = p.state<SetupState>().CDROMMM;
    p.tk.DBINP(20, 46, CDROMMM, 2);
    p.CDROM = dos::upcase(CDROMMM);
    frame::files::writeLine(p.dir, frame::files::kCdromCfg, p.CDROM);
    window.close();

    p.CDROMLAUFWERK = p.CDROM;
    drawButtonF10(p);
}

}  // namespace setup
