#include "search/listing_scan.h"

#include "archive/slots.h"
#include "dos/line_scan.h"
#include "frame/programm.h"

namespace search {

namespace {
constexpr std::string_view kFilesBbs = "FILES.BBS";
}  // namespace

void forEachFilesBbs(Programm& p, const std::string& listingName, const std::function<bool(const std::string&)>& onPath) {
    // A line longer than the hold names no file that could be opened; its start, handed on
    // like any other path, then gives a gap in the catalogue.
    dos::scanLines(listingFile(p, listingName), listingName, kFilesBbs,
                   [&](const dos::FoundLine& line) { return onPath(std::string(line.start)); });
}

bool listingNamesFilesBbs(Programm& p, const std::string& listingName) {
    bool found = false;
    forEachFilesBbs(p, listingName, [&](const std::string&) {
        found = true;
        return false;
    });
    return found;
}

}  // namespace search
