#include "menu/menu_keys.h"

#include "archive/archive.h"
#include "copy/copy.h"
#include "frame/menu_buttons.h"
#include "pc/input.h"
#include "search/search.h"
#include "setup/setup.h"

namespace menu {

namespace {

// F6 has no button: the status line names it. F1 and Esc the key loop answers itself.
constexpr MenuKey kMenuKeys[] = {
    {pc::key::F10, setup::LAUFWERK, frame::drawButtonF10, true, false},
    {pc::key::F9, setup::KOPIERZIEL, frame::drawButtonF9, true, false},
    {pc::key::F8, archive::BALKEN, frame::drawButtonF8, true, false},  // slot allocation, then the naming dialogue
    {pc::key::F7, archive::ALLEARCHIVE, frame::drawButtonF7, true, true},
    {pc::key::F6, archive::ARCHIVLOESCHEN, nullptr, false, false},
    {pc::key::F5, search::ALLEKATALOGE, frame::drawButtonF5, true, false},
    {pc::key::F4, search::NURARCHIV, frame::drawButtonF4, true, true},
    {pc::key::F3, copy::DATEIFILTER, frame::drawButtonF3, false, true},
    {pc::key::F2, copy::KOPIERENUN, frame::drawButtonF2, true, false},
    {pc::key::Esc, nullptr, frame::drawButtonEnde, true, false},
};

}  // namespace

std::span<const MenuKey> menuKeys() { return kMenuKeys; }

Handler handlerFor(std::uint16_t key) {
    for (const MenuKey& entry : kMenuKeys)
        if (entry.key == key) return entry.handler;
    return nullptr;
}

}  // namespace menu
