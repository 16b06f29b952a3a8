#include "cli/catalogue_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/line_scan.h"
#include "support/rig.h"

namespace {

TEST(CatalogueEntries, EachFoundLineNamesItsOwnEntryOrTheOneAboveIt) {
    rig::TempDir temp;
    const auto file = temp.path() / "PEGASUS.DAT";
    const std::string longLine = "LONG.ZIP    " + std::string(100 * 1024, 'x') + " doom";
    rig::writeFile(file, rig::crlf({"  doom before any entry", "DOOM.ZIP    Doom shareware", "             doom levels",
                                    "\t\tdoom tabbed", "OTHER.ZIP   no", "", "  doom after an empty line",
                                    "\"LONG NAME.ZIP\" doom quoted", longLine, "             doom after a long one"}));
    cli::CatalogueEntries entries(file, "PEGASUS.DAT");
    std::vector<std::string> named;
    scan::scanLines(file, "PEGASUS.DAT", "DOOM", [&](const scan::FoundLine& line) {
        named.push_back(entries.entryOf(line));
        return true;
    });
    EXPECT_EQ(named, (std::vector<std::string>{"", "DOOM.ZIP", "DOOM.ZIP", "DOOM.ZIP", "", "LONG NAME.ZIP", "LONG.ZIP", "LONG.ZIP"}));
}

}  // namespace
