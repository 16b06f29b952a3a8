#include "dos/subdirectories_ahead.h"

#include <algorithm>

#include "dos/cp437.h"

namespace dos {

void SubdirectoriesAhead::note(const WalkEntry& entry) {
    if (!entry.directory || entry.symlink || entry.name.empty() || entry.name[0] == '.' || noted_.size() == most_) return;
    noted_.push_back({upcase(entry.name), std::string(entry.place.empty() ? entry.name : entry.place)});
}

std::vector<std::string> SubdirectoriesAhead::inOrder() {
    std::stable_sort(noted_.begin(), noted_.end(), [](const Noted& a, const Noted& b) {
        return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end(),
                                            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    std::vector<std::string> names;
    names.reserve(noted_.size());
    for (Noted& n : noted_) names.push_back(std::move(n.hostName));
    return names;
}

}  // namespace dos
