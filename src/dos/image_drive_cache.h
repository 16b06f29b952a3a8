#pragma once
// What an image drive keeps of the directories it has read: a few of them, the ones used
// last, within a fixed number of bytes, so that looking up the files of one folder after
// another (a catalogue build, a copy run) reads each directory about once, while memory
// stays the same however many directories the image holds and however wide one is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "disc/iso_directory.h"

namespace dos {

// One directory of the disc as far as it is held: the entries of a run of its blocks, with
// their names as shown (code page 437) and an index by name. A directory that fits is read
// once and held whole. A wider one is held a window of blocks at a time: a name that is not
// in the window at hand is looked for in the next windows, round the directory, so that
// names looked up in about the order the directory records them (the order of the tree
// listing, on the discs image writers make) read it about once.
class ImageListing {
public:
    static constexpr std::size_t defaultBytes = 4 << 20;

    // The directory at `directory`, read through `reader` (which must outlive the listing);
    // nothing is read before the first question.
    ImageListing(const disc::IsoDirectoryReader& reader, const disc::IsoExtent& directory,
                 std::size_t maximumBytes = defaultBytes);

    enum class Lookup { found, missing, unreadable };
    // The first entry of that exact name, or the first directory of it with `directoryOnly`,
    // of the window that holds one (a damaged image may give one name twice).
    Lookup find(std::string_view name, bool directoryOnly, disc::IsoEntry& found);

    // Whether the whole directory is held; then forEach() hands out its entries.
    bool whole() const { return whole_; }
    // The entries held, in recorded order, until `each` returns false.
    void forEach(const std::function<bool(const disc::IsoEntry&)>& each) const;
    std::size_t bytes() const;

private:
    struct Held {
        std::uint32_t nameAt;  // in names_
        std::uint32_t block;
        std::uint64_t size;
        std::uint8_t nameLength;
        std::uint8_t flags;
    };

    bool readWindow(std::uint64_t from);
    void hold(const disc::IsoEntry& entry);
    void index();
    std::string_view nameOf(const Held& held) const { return {names_.data() + held.nameAt, held.nameLength}; }
    disc::IsoEntry entryOf(const Held& held) const;

    const disc::IsoDirectoryReader& reader_;
    disc::IsoExtent directory_;
    std::size_t maximumBytes_;
    std::uint64_t blocks_;
    std::vector<Held> held_;
    std::string names_;
    std::vector<std::uint32_t> slots_;  // open addressing by name: 1 + the number in held_
    std::uint64_t windowStart_ = 0, windowEnd_ = 0;  // blocks
    bool read_ = false;
    bool whole_ = false;
};

class ImageListingCache {
public:
    static constexpr std::size_t maximumListings = 8;
    static constexpr std::size_t maximumBytes = 4 << 20;  // the listing used last is kept even so

    std::shared_ptr<ImageListing> find(const disc::IsoExtent& directory);
    void add(const disc::IsoExtent& directory, std::shared_ptr<ImageListing> listing);
    void clear() { listings_.clear(); }

private:
    struct Cached {
        disc::IsoExtent directory;
        std::shared_ptr<ImageListing> listing;
    };
    std::list<Cached> listings_;  // the one used last first
};

}  // namespace dos
