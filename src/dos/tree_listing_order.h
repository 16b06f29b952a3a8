#pragma once
// The entries of one directory in the order of the tree listing: by their upper-cased names,
// then by the names as spelled, then in the drive's order (of two equal names the drive means
// the first). However wide the directory, they come in batches that fit a fixed number of
// bytes. A directory that fits is read once. A wider one is read once too where the batch
// has a directory for temporary files: each part that fills the batch goes there sorted, as
// a run, and the batches come from the runs merged (see listing_runs.h); without one, each
// batch is one read of the directory that keeps the first entries after those of the batch
// before. A wider one that arrives in order, or nearly (an image writer records a folder
// sorted by its ISO 9660 names, which mostly sort as the shown names do), is handed out while
// it is read, past the temporary file; should an entry then arrive before one handed out
// already, what was handed out is taken back and the directory read again in runs.
// Names are packed one after another in one buffer; each entry keeps the first eight
// upper-cased bytes of its name, and the next eight, as numbers, so that most comparisons
// touch no name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drive.h"
#include "dos/listing_runs.h"

namespace dos {

// Which entries of a directory a batch takes.
using EntryFilter = std::function<bool(const WalkEntry&)>;

class ListingBatch;

// Where the first entries of a batch may go while the directory is still being read.
class EarlyEntries {
public:
    virtual ~EarlyEntries() = default;
    // Entries [0, count) of `batch`, in listing order, the first of the directory or those
    // after the ones handed out before.
    virtual void handOut(const ListingBatch& batch, std::size_t count) = 0;
    // Everything handed out for the directory is void: its batches start again.
    virtual void takeBack() = 0;
};

class ListingBatch {
public:
    // Holds at most `bytes` of entries; enough for two of the longest (a name of a listing
    // line's length and a host name) whatever is asked. Runs go to `runsDirectory` when
    // given.
    explicit ListingBatch(std::size_t bytes, std::filesystem::path runsDirectory = {});

    // The next batch of the entries of `directory` that `take` accepts, in listing order;
    // false when none is left (the last batch then stays). Where `early` is given, the first
    // entries of a wide directory that arrives in order go there while it is read, and the
    // batches go on after them. Throws dos::Error as the directory's read() does (what was
    // handed out is taken back first).
    bool next(OpenDirectory& directory, const EntryFilter& take, EarlyEntries* early = nullptr);
    // The first batch of the entries of `whole` that `take` accepts, when `whole` is the
    // directory's first batch and its last: the directory need not be read again (later
    // batches come from next()). False when none is taken. `whole` keeps only those entries;
    // a large one whose entries nearly all stay and fit here hands its storage over instead
    // of having it copied, and starts again empty, so that a wide directory's entries are
    // never held twice.
    bool takeFrom(ListingBatch& whole, const EntryFilter& take);
    // Starts again before the first entry of the next directory.
    void restart();

    // While the batches of a directory come from runs, or are handed out early, the entries
    // `keep` accepts are kept aside, in a run of their own, as they pass; set after restart().
    void keepAside(EntryFilter keep) { keepAside_ = std::move(keep); }
    // Whether the directory's batches came from runs or were handed out early, so that
    // entries were kept aside.
    bool keptAside() const { return aside_.has_value(); }
    // The entries `other` kept aside become this batch's directory: next() hands them out
    // in batches without reading the directory again.
    void takeAside(ListingBatch& other);

    // True when this batch holds the last of the directory's entries.
    bool last() const { return last_; }
    std::size_t size() const { return items_.size(); }
    // Entry `i` of the batch; its texts stay valid until the batch changes.
    WalkEntry operator[](std::size_t i) const;

    static constexpr std::size_t longestName = 4096;  // longer names are never taken
    static constexpr std::size_t longestPlace = 255;  // a host name

private:
    struct Item {
        std::uint64_t prefix;    // the first eight upper-cased bytes of the name, big-endian
        std::uint64_t secondPrefix;  // the next eight
        std::uint32_t position;  // among the directory's entries as the drive reads them
        std::uint32_t at;        // in the buffer: the name, the place, the node
        std::uint16_t nameLength;
        std::uint16_t placeLength;
        std::uint8_t flags;
        std::uint64_t size;
        std::int64_t date;  // packed: the sort moves every item, so each stays small
    };
    // An entry's rank in the order, with its own copy of the name.
    struct Key {
        std::uint64_t prefix = 0;
        std::string name;
        std::uint32_t position = 0;
    };

    // One pass: every entry goes through offer(), then the kept ones are sorted.
    void begin();
    void read(OpenDirectory& directory, const EntryFilter& take);
    void offer(const WalkEntry& entry, std::uint32_t position);
    bool finish();

    bool fits(const WalkEntry& entry) const;
    bool fits(std::size_t storedBytes) const;
    void store(std::uint64_t prefix, std::uint64_t secondPrefix, std::uint32_t position, std::uint8_t flags,
               std::string_view name, std::string_view place, std::string_view node, std::uint64_t size, const EntryDate& date);
    bool handOutEarly();
    bool finishHandedOut();
    void keepAsideFirst(std::size_t count);
    void forgetHandedOut();
    void sortItems();
    RunRecord recordOf(const Item& item) const;
    static EntryDate dateOf(const Item& item);
    bool spill();
    bool startMerge();
    bool takeFromRuns();
    void keepOnly(const EntryFilter& take);
    bool worthTakingOver(const ListingBatch& whole, std::size_t filled) const;
    void dropLastQuarter();
    void compactNames();
    static std::size_t storedBytes(const Item& item);  // its name, place and node
    std::string_view nameOf(const Item& item) const { return {bytes_.data() + item.at, item.nameLength}; }
    Key keyOf(const Item& item) const { return {item.prefix, std::string(nameOf(item)), item.position}; }
    bool before(const Item& a, const Item& b) const;

    std::size_t itemCapacity_, byteCapacity_;
    std::vector<Item> items_;
    std::vector<char> bytes_;
    std::optional<Key> after_;  // the last entry of the batch before
    std::optional<Key> bound_;  // within a pass: the first entry left for a later batch
    bool last_ = false;
    std::size_t descents_ = 0;  // entries of the batch that arrived before the one offered last

    EarlyEntries* early_ = nullptr;  // of the pass at hand
    std::optional<Key> handedOut_;   // the last entry handed out early
    bool outOfOrder_ = false;        // an entry arrived before it: the pass is read again

    std::filesystem::path runsDirectory_;  // empty: no runs
    std::shared_ptr<RunFile> runFile_;
    std::vector<Run> runs_;           // of the pass at hand
    std::optional<RunMerge> merge_;   // where the batches come from
    EntryFilter keepAside_;
    std::optional<RunWriter> asideWriter_;
    std::optional<Run> aside_;
};

}  // namespace dos
