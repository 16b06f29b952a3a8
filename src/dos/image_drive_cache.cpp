#include "dos/image_drive_cache.h"

#include <algorithm>
#include <utility>

namespace dos {

ImageListing::ImageListing(std::vector<disc::IsoEntry> entries) : entries_(std::move(entries)) {
    bytes_ = sizeof(*this) + entries_.capacity() * sizeof(disc::IsoEntry);
    for (const auto& e : entries_)
        if (e.name.capacity() > std::string().capacity()) bytes_ += e.name.capacity() + 1;
}

std::vector<std::uint32_t>::const_iterator ImageListing::firstNamed(const std::string& name) const {
    if (byName_.size() != entries_.size()) {
        byName_.resize(entries_.size());
        for (std::uint32_t i = 0; i < byName_.size(); ++i) byName_[i] = i;
        std::sort(byName_.begin(), byName_.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int order = entries_[a].name.compare(entries_[b].name);
            return order != 0 ? order < 0 : a < b;
        });
    }
    return std::lower_bound(byName_.cbegin(), byName_.cend(), name,
                            [&](std::uint32_t i, const std::string& n) { return entries_[i].name < n; });
}

const disc::IsoEntry* ImageListing::find(const std::string& name) const {
    const auto it = firstNamed(name);
    return it != byName_.cend() && entries_[*it].name == name ? &entries_[*it] : nullptr;
}

const disc::IsoEntry* ImageListing::findDirectory(const std::string& name) const {
    for (auto it = firstNamed(name); it != byName_.cend() && entries_[*it].name == name; ++it)
        if (entries_[*it].directory) return &entries_[*it];
    return nullptr;
}

std::shared_ptr<const ImageListing> ImageListingCache::find(const disc::IsoExtent& directory) {
    auto it = std::find_if(listings_.begin(), listings_.end(), [&](const Cached& c) {
        return c.directory.block == directory.block && c.directory.size == directory.size;
    });
    if (it == listings_.end()) return nullptr;
    listings_.splice(listings_.begin(), listings_, it);
    return it->listing;
}

void ImageListingCache::add(const disc::IsoExtent& directory, std::shared_ptr<const ImageListing> listing) {
    bytes_ += listing->bytes();
    listings_.push_front({directory, std::move(listing)});
    while (listings_.size() > maximumListings || (listings_.size() > 1 && bytes_ > maximumBytes)) {
        bytes_ -= listings_.back().listing->bytes();
        listings_.pop_back();
    }
}

}  // namespace dos
