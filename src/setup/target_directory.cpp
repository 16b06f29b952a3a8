// F9: the copy target, stored in ziel.cfg and shown on the F9 button; a missing directory
// is created (one level).
#include <optional>
#include <string>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/text_file.h"
#include "frame/menu_buttons.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "setup/setup.h"
#include "setup/setup_state.h"
#include "setup/target_path.h"

using frame::Programm;

namespace setup {

using dos::cp437;

namespace {

constexpr std::size_t kFieldWidth = 17;

// The target as a directory: an accepted root as typed, an existing entry or a directory
// made now, from the root of its drive. None when it cannot be made: a root after N:, a
// trailing backslash, a character no DOS name holds, a missing parent, an unmapped drive;
// and none when it is longer than the field, which the F9 button's frame is made for.
std::optional<std::string> provideTarget(Programm& p, const std::string& entry) {
    if (isAcceptedRoot(entry)) return entry;
    if (!isDirectoryPath(entry)) return std::nullopt;
    const std::string target = absoluteTarget(entry, p.dos.currentDrive());
    if (target.size() > kFieldWidth) return std::nullopt;
    if (p.dos.exists(target)) return target;
    try {
        p.dos.makeDirectory(target);
    } catch (const dos::Error&) {
        return std::nullopt;
    }
    return target;
}

// The widest button, that of a target filling the field, spans columns 34 to 77.
void redrawButtonF9(Programm& p) {
    const std::string blanks(44, ' ');
    for (int row = 3; row <= 5; ++row) p.tk.PRINTF(row, 34, blanks, 0x77);
    drawButtonF9(p);
}

}  // namespace

void KOPIERZIEL(Programm& p) {
    toolkit::Window window(p.tk, 19, 4, 6, 74, 0x75, 1, 0);
    p.tk.PRINTF(20, 6, cp437("Wohin sollen die Daten kopiert werden?"), 0x7E);
    p.tk.PRINTF(22, 6, cp437("Also zum Beispiel:  C:\\ROMTAR  oder D:\\  oder A:\\  etc."), 0x7E);
    p.tk.PRINTF(23, 6, cp437("      Bitte nicht:  C   oder C:   oder F:Test   etc."), 0x74);

    std::string& ZIELI = p.state<SetupState>().ZIELI;
    std::optional<std::string> target;
    for (;;) {  // NOCHEINMALZIEL; Esc is taken like Enter
        p.tk.DBINP(20, 46, ZIELI, kFieldWidth);
        ZIELI = dos::removeBlanks(ZIELI);
        if (ZIELI.empty()) return;  // nothing typed: the target stays as it is
        target = ZIELI.size() == 1 ? std::nullopt : provideTarget(p, dos::upcase(ZIELI));
        if (target) break;
        BEEP(p);
    }

    frame::files::writeLine(p.dir, frame::files::kZielCfg, *target);
    window.close();
    p.ZIEL = *target;
    p.ZIELVERZEICHNIS = *target;
    redrawButtonF9(p);

    if (!frame::files::anyNameFile(p.dir))
        notice(p, cp437("WICHTIGER HINWEIS"), cp437("Da Sie noch keine CD archiviert haben, so sollten"),
               cp437("Sie nun den Menüpunkt <F8> wählen!"));
}

}  // namespace setup
