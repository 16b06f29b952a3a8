#pragma once
// Archives made by hand for the search tests: name files, listings and catalogues in the
// program directory of a rig, as archiving a CD and building its catalogue leave them.

#include <string>
#include <string_view>
#include <vector>

#include "support/rig.h"

namespace searchtest {

inline const std::string kDoubleRule68(68, '\xCD');
inline const std::string kSingleRule68(68, '\xC4');
inline const std::string kDoubleRule69(69, '\xCD');
inline const std::string kSingleRule69(69, '\xC4');

// The name file "!slot" with the name blank-padded to 8, and the listing file.
inline void writeArchive(rig::Rig& r, int slot, const std::string& name, const std::vector<std::string>& listing = {}) {
    std::string padded = name;
    padded.resize(8, ' ');
    rig::writeFile(r.file("!" + std::to_string(slot)), rig::crlf({padded}));
    rig::writeFile(r.file(name), rig::crlf(listing));
}

// NAME.DAT as the build joins it: the lines, then one 0x1A.
inline void writeCatalogue(rig::Rig& r, const std::string& name, const std::vector<std::string>& lines) {
    rig::writeFile(r.file(name + ".DAT"), rig::crlf(lines) + "\x1A");
}

// aktuell.cfg naming the loaded archive as F7 writes it (8 characters) or "* LEER *".
inline void writeLoaded(rig::Rig& r, const std::string& line) { rig::writeFile(r.file("aktuell.cfg"), rig::crlf({line})); }

// "Suchbegriff: TERM ■ ↑ Gefunden auf der NAME-CD" in code page 437.
inline std::string footer(const std::string& term, const std::string& name) {
    return "Suchbegriff: " + term + " \xFE \x18 Gefunden auf der " + name + "-CD";
}

inline std::string endLine(int rules) { return std::string(2, '\xCD') + " \xFE ENDE = <ESC> \xFE " + std::string(static_cast<std::size_t>(rules), '\xCD'); }

}  // namespace searchtest
