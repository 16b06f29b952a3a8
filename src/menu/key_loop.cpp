// The key loop ABFRAGE: every pass deletes the result files of the searches, looks up the
// loaded archive's filter afresh, redraws the buttons that show them, waits for a key or a
// button click and hands it to its handler. Every handler returns here.

#include <cstdint>

#include "archive/archive.h"
#include "copy/copy.h"
#include "dos/cp437.h"
#include "frame/config_files.h"
#include "frame/failure_notice.h"
#include "frame/menu_buttons.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"
#include "pc/input.h"
#include "search/search.h"
#include "setup/setup.h"

using frame::Programm;

namespace menu {

namespace {

using Handler = void (*)(Programm&);

struct MenuKey {
    std::uint16_t key;
    Handler handler;
};

// In the order the keys are tested.
constexpr MenuKey kMenuKeys[] = {
    {pc::key::F10, setup::LAUFWERK},
    {pc::key::F9, setup::KOPIERZIEL},
    {pc::key::F8, archive::BALKEN},  // slot allocation, then the naming dialogue
    {pc::key::F7, archive::ALLEARCHIVE},
    {pc::key::F6, archive::ARCHIVLOESCHEN},
    {pc::key::F5, search::ALLEKATALOGE},
    {pc::key::F4, search::NURARCHIV},
    {pc::key::F3, copy::DATEIFILTER},
    {pc::key::F2, copy::KOPIERENUN},
};

Handler handlerFor(std::uint16_t key) {
    for (const MenuKey& entry : kMenuKeys)
        if (entry.key == key) return entry.handler;
    return nullptr;
}

// Each step is guarded on its own, so a persistent failure (say an unreadable filter file)
// is told on every pass but never keeps the user from reaching a key, Esc included.
void beginPass(Programm& p) {
    runGuarded(p, [&p] { frame::files::removeResults(p.dir); });
    runGuarded(p, [&p] { frame::config::filterLookup(p); });
    drawButtonF7(p);
    drawButtonF4(p);
    drawButtonF3(p);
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

void ABFRAGE(Programm& p, MenuRest* rest) {
    for (;;) {
        beginPass(p);
        const std::uint16_t key = readKey(p, rest);
        if (key == pc::key::Esc) {
            TOENE(p);
            return;
        }
        if (key == pc::key::F1) {
            runGuarded(p, [&p] { showHelp(p); });
        } else if (Handler handler = handlerFor(key)) {
            runGuarded(p, [&] { startHandler(p, key, handler); });
        }
    }
}

}  // namespace menu
