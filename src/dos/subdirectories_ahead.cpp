#include "dos/subdirectories_ahead.h"

#include <algorithm>

#include "dos/cp437.h"

namespace dos {

namespace {

bool keyBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

}  // namespace

bool SubdirectoriesAhead::Noted::operator<(const Noted& other) const {
    if (key != other.key) return keyBefore(key, other.key);
    return position < other.position;
}

// The first ones in the walk's order are kept in a heap with the last of them on top.
void SubdirectoriesAhead::note(const WalkEntry& entry) {
    const std::size_t position = seen_++;
    if (!entry.directory || entry.symlink || entry.name.empty() || entry.name[0] == '.' || most_ == 0) return;
    Noted noted{upcase(entry.name), std::string(entry.place.empty() ? entry.name : entry.place), position};
    if (noted_.size() == most_) {
        if (!(noted < noted_.front())) return;
        std::pop_heap(noted_.begin(), noted_.end());
        noted_.back() = std::move(noted);
    } else {
        noted_.push_back(std::move(noted));
    }
    std::push_heap(noted_.begin(), noted_.end());
}

std::vector<std::string> SubdirectoriesAhead::inOrder() {
    std::sort_heap(noted_.begin(), noted_.end());
    std::vector<std::string> names;
    names.reserve(noted_.size());
    for (Noted& n : noted_) names.push_back(std::move(n.hostName));
    noted_.clear();
    return names;
}

}  // namespace dos
