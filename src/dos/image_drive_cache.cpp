#include "dos/image_drive_cache.h"

#include <algorithm>
#include <utility>

#include "dos/host_names.h"

namespace dos {

namespace {

constexpr std::uint8_t directoryFlag = 1, symlinkFlag = 2, readableFlag = 4;
constexpr std::size_t longestName = 255;  // no name of a disc is longer once shown

std::uint32_t hashOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

ImageListing::ImageListing(const disc::IsoDirectoryReader& reader, const disc::IsoExtent& directory, std::size_t maximumBytes)
    : reader_(reader), directory_(directory), maximumBytes_(maximumBytes),
      blocks_((directory.size + disc::isoBlockSize - 1) / disc::isoBlockSize) {}

std::size_t ImageListing::bytes() const {
    return sizeof(*this) + held_.capacity() * sizeof(Held) + names_.capacity() + slots_.capacity() * sizeof(std::uint32_t);
}

// The entries whose records start in the blocks from `from` on, as many as fit; a window
// ends before a block, never within one.
bool ImageListing::readWindow(std::uint64_t from) {
    held_.clear();
    names_.clear();
    windowStart_ = from;
    windowEnd_ = blocks_;
    std::uint64_t lastBlock = from;
    const bool readable = reader_.forEachFrom(directory_, from, [&](disc::IsoEntry& entry, std::uint64_t block) {
        if (!held_.empty() && block != lastBlock && bytes() + entry.name.size() + sizeof(Held) > maximumBytes_) {
            windowEnd_ = block;
            return false;
        }
        lastBlock = block;
        hold(entry);
        return true;
    });
    read_ = readable;
    whole_ = readable && windowStart_ == 0 && windowEnd_ == blocks_;
    index();
    return readable;
}

void ImageListing::hold(const disc::IsoEntry& entry) {
    std::string scratch;
    const std::string_view name = shownName(entry.name, scratch);
    if (name.size() > longestName || names_.size() + name.size() > UINT32_MAX) return;
    const std::uint8_t flags = (entry.directory ? directoryFlag : 0) | (entry.symlink ? symlinkFlag : 0) |
                               (entry.readable ? readableFlag : 0);
    held_.push_back({std::uint32_t(names_.size()), entry.extent.block, entry.extent.size, std::uint8_t(name.size()), flags});
    names_ += name;
}

// A table of twice as many slots as entries at least, so that a lookup passes few.
void ImageListing::index() {
    std::size_t size = 16;
    while (size < 2 * held_.size()) size *= 2;
    slots_.assign(size, 0);
    for (std::uint32_t i = 0; i < held_.size(); ++i) {
        std::size_t at = hashOf(nameOf(held_[i])) & (size - 1);
        while (slots_[at] != 0) at = (at + 1) & (size - 1);
        slots_[at] = i + 1;
    }
}

disc::IsoEntry ImageListing::entryOf(const Held& held) const {
    disc::IsoEntry entry;
    entry.name = std::string(nameOf(held));
    entry.directory = (held.flags & directoryFlag) != 0;
    entry.symlink = (held.flags & symlinkFlag) != 0;
    entry.readable = (held.flags & readableFlag) != 0;
    entry.extent = {held.block, held.size};
    return entry;
}

ImageListing::Lookup ImageListing::find(std::string_view name, bool directoryOnly, disc::IsoEntry& found) {
    if (!read_ && !readWindow(0)) return Lookup::unreadable;
    const std::uint64_t firstWindow = windowStart_;
    for (;;) {
        // Slots are filled in entry order, so the first match met is the first in the window.
        const Held* best = nullptr;
        for (std::size_t at = hashOf(name) & (slots_.size() - 1); slots_[at] != 0; at = (at + 1) & (slots_.size() - 1)) {
            const Held& held = held_[slots_[at] - 1];
            if (nameOf(held) != name || (directoryOnly && !(held.flags & directoryFlag))) continue;
            if (!best || &held < best) best = &held;
        }
        if (best) {
            found = entryOf(*best);
            return Lookup::found;
        }
        if (whole_) return Lookup::missing;
        const std::uint64_t next = windowEnd_ >= blocks_ ? 0 : windowEnd_;
        if (next == firstWindow) return Lookup::missing;  // round the directory
        if (!readWindow(next)) return Lookup::unreadable;
    }
}

void ImageListing::forEach(const std::function<bool(const disc::IsoEntry&)>& each) const {
    for (const Held& held : held_)
        if (!each(entryOf(held))) return;
}

std::shared_ptr<ImageListing> ImageListingCache::find(const disc::IsoExtent& directory) {
    auto it = std::find_if(listings_.begin(), listings_.end(), [&](const Cached& c) {
        return c.directory.block == directory.block && c.directory.size == directory.size;
    });
    if (it == listings_.end()) return nullptr;
    listings_.splice(listings_.begin(), listings_, it);
    return it->listing;
}

void ImageListingCache::add(const disc::IsoExtent& directory, std::shared_ptr<ImageListing> listing) {
    listings_.push_front({directory, std::move(listing)});
    std::size_t bytes = 0;
    for (const Cached& c : listings_) bytes += c.listing->bytes();
    while (listings_.size() > maximumListings || (listings_.size() > 1 && bytes > maximumBytes)) {
        bytes -= listings_.back().listing->bytes();
        listings_.pop_back();
    }
}

}  // namespace dos
