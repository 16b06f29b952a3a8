// The key loop ABFRAGE: every pass deletes the result files of the searches, looks up the
// loaded archive's filter afresh, redraws the buttons that show them, waits for a key or a
// button click and hands it to its handler. Every handler returns here.

#include "dos/cp437.h"
#include "frame/config_files.h"
#include "frame/failure_notice.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"
#include "menu/menu_keys.h"
#include "menu/shelf_boxes.h"
#include "pc/input.h"

using frame::Programm;

namespace menu {

namespace {

// Each step is guarded on its own, so a persistent failure (say an unreadable filter file)
// is told on every pass but never keeps the user from reaching a key, Esc included.
void beginPass(Programm& p) {
    runGuarded(p, [&p] { frame::files::removeResults(p.dir); });
    runGuarded(p, [&p] { frame::config::filterLookup(p); });
    for (const MenuKey& entry : menuKeys())
        if (entry.drawnEachPass) entry.drawButton(p);
    runGuarded(p, [&p] { drawOpenBox(p); });
}

std::uint16_t readKey(Programm& p, MenuRest* rest) {
    if (rest) rest->reached(p);
    p.tk.MKINP();  // waits without spinning for a key or a click on a button
    return p.tk.LASTKEYX();
}

void showHelp(Programm& p) {
    p.tk.SETHELPPALETTE(3);
    p.tk.settings.HELPTITLE = dos::cp437(" RT-HILFE ");
    // The help names the places of this computer, not only the rule that finds them.
    const toolkit::HelpFields places = {
        {"PROGRAMMVERZEICHNIS", dos::utf8ToCp437(p.dir.string())},
        {"LAUFWERKSTABELLE", dos::utf8ToCp437(frame::files::path(p.dir, frame::files::kDriveTable).string())},
    };
    p.tk.HELP(p.helpFile, dos::cp437("Das erste Mal"), places);
}

void startHandler(Programm& p, std::uint16_t key, Handler handler) {
    if (key == pc::key::F8) LOESCHEN(p);
    TOENE(p);
    handler(p);
}

}  // namespace

std::optional<std::filesystem::path> ABFRAGE(Programm& p, MenuRest* rest) {
    for (;;) {
        beginPass(p);
        const std::uint16_t key = readKey(p, rest);
        if (key == pc::key::Esc) {
            TOENE(p);
            return std::nullopt;
        }
        std::optional<std::filesystem::path> nextBox;
        if (key == pc::key::F1) {
            runGuarded(p, [&p] { showHelp(p); });
        } else if (Handler handler = handlerFor(key)) {
            runGuarded(p, [&] { startHandler(p, key, handler); });
        } else if (runGuarded(p, [&] { nextBox = boxForKey(p, key); }) && nextBox) {
            TOENE(p);
            return nextBox;
        }
    }
}

}  // namespace menu
