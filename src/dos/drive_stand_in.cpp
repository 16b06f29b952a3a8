// A disc standing in for a drive that has none: the loaded archive's remembered disc while
// its files are read, where the drive is "auto" with no disc present or not mapped at all.
#include <cctype>

#include "dos/drives.h"

namespace fs = std::filesystem;

namespace dos {

void Drives::setStandIn(char letter, std::optional<fs::path> disc) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (disc)
        standIns_[upper] = std::move(*disc);
    else
        standIns_.erase(upper);
}

std::shared_ptr<Drive> Drives::withStandIn(char letter, std::shared_ptr<Drive> mapped) const {
    const auto standIn = standIns_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (standIn == standIns_.end() || (mapped && mapped->ready())) return mapped;
    return driveAt(standIn->second);
}

}  // namespace dos
