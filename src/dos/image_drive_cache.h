#pragma once
// What an image drive keeps of the directories it has read: a few listings, the ones used
// last, within a fixed number of bytes, so that looking up the files of one folder after
// another (a catalogue build, a copy run) reads each directory about once, while memory
// stays the same however many directories the image holds.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "disc/iso_directory.h"

namespace dos {

// One directory as read: its entries in recorded order, names in code page 437, with an
// index by name.
class ImageListing {
public:
    explicit ImageListing(std::vector<disc::IsoEntry> entries);

    const std::vector<disc::IsoEntry>& entries() const { return entries_; }
    // The first entry of that exact name, and the first directory of it (a damaged image
    // may give one name twice).
    const disc::IsoEntry* find(const std::string& name) const;
    const disc::IsoEntry* findDirectory(const std::string& name) const;
    std::size_t bytes() const { return bytes_ + entries_.size() * sizeof(std::uint32_t); }

private:
    std::vector<std::uint32_t>::const_iterator firstNamed(const std::string& name) const;

    std::vector<disc::IsoEntry> entries_;
    // Entry numbers sorted by name, then by number; made at the first lookup (a listing
    // read for a walk over the tree may never need it).
    mutable std::vector<std::uint32_t> byName_;
    std::size_t bytes_ = 0;
};

class ImageListingCache {
public:
    static constexpr std::size_t maximumListings = 8;
    static constexpr std::size_t maximumBytes = 4 << 20;  // the listing used last is kept even so

    std::shared_ptr<const ImageListing> find(const disc::IsoExtent& directory);
    void add(const disc::IsoExtent& directory, std::shared_ptr<const ImageListing> listing);
    void clear() { listings_.clear(); bytes_ = 0; }

private:
    struct Cached {
        disc::IsoExtent directory;
        std::shared_ptr<const ImageListing> listing;
    };
    std::list<Cached> listings_;  // the one used last first
    std::size_t bytes_ = 0;
};

}  // namespace dos
