#include "search/listing_scan.h"

#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/programm.h"

namespace search {

bool namesFilesBbs(std::string_view listingLine) { return dos::containsCaseBlind(listingLine, "FILES.BBS"); }

void forEachFilesBbs(Programm& p, const std::string& listingName, const std::function<bool(const std::string&)>& onPath) {
    auto listing = dos::openHostFile(listingFile(p, listingName), listingName);
    dos::LineReader lines(*listing);
    std::string line;
    while (lines.next(line))
        if (namesFilesBbs(line) && !onPath(line)) return;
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
