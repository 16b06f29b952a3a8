#pragma once
// Running the catalogue check and build as F4 enters them, and the screens seen on the way.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dos/host_drive.h"
#include "dos/tree_listing.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "search/archive_files.h"
#include "search/catalogue_check.h"
#include "support/rig.h"

namespace searchtest {

// Runs the catalogue check for the archive `loaded` as the menu would enter it.
inline void runCheck(rig::Rig& r, const std::string& loaded = "CD1") {
    r.runHandler([loaded](frame::Programm& p) {
        p.AKTUELL = loaded;
        p.CDROMLAUFWERK = "E:";
        search::LIESNICHT(p);
    });
}

// The listing of drive E as archiving the CD writes it, as the archive CD1.
inline void archiveDriveE(rig::Rig& r) {
    writeArchive(r, 1, "CD1");
    dos::writeTreeListing(dos::HostDrive(r.drive('E')), 'E', r.file("CD1"));
    writeLoaded(r, "CD1     ");
}

// The screens seen at the waits a test asks for, in order.
struct Seen {
    std::vector<pc::TextScreen> screens;
    void expect(rig::Rig& r) {
        r.at([this](const pc::TextScreen& s) { screens.push_back(s); });
    }
    std::optional<std::pair<int, int>> where(std::size_t i, const std::string& text) const {
        return i < screens.size() ? rig::findText(screens[i], text) : std::nullopt;
    }
    bool shows(std::size_t i, const std::string& text) const { return where(i, text).has_value(); }
};

// Answers the offer with "Ja" and confirms every box after it.
inline void acceptOffer(rig::Rig& r, Seen& seen, int boxesAfter) {
    for (int box = 0; box < 3; ++box) r.press(pc::key::Enter);
    r.type("j");
    for (int box = 0; box < boxesAfter; ++box) {
        seen.expect(r);
        r.press(pc::key::Enter);
    }
}

}  // namespace searchtest
