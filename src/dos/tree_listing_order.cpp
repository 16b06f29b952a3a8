#include "dos/tree_listing_order.h"

#include <algorithm>
#include <cstring>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace dos {

namespace {

constexpr std::uint8_t directoryFlag = 1, symlinkFlag = 2, nodeFlag = 4;
constexpr std::size_t nodeBytes = sizeof(std::uint64_t);
constexpr std::size_t largeBuffer = 64 * 1024;
// A batch is handed out early while at most one entry in this many arrived before the one
// offered just before it.
constexpr std::size_t nearlyInOrder = 16;
// A directory in order is handed out once it fills this part of the batch: memory of its
// own stays a small part of what the batch may hold, and in the processor's cache.
constexpr std::size_t handOutWindow = 8;

// Eight upper-cased bytes of the name from `from` on, big-endian, 0 past its end.
std::uint64_t prefixOf(std::string_view name, std::size_t from = 0) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        prefix = prefix << 8 | (i < name.size() ? static_cast<unsigned char>(upcase(name[i])) : 0u);
    return prefix;
}

// A date in eight bytes: its seconds, then its offset from UTC shifted to be positive, so
// that 0 is no date.
constexpr int offsetBits = 11;
constexpr std::int64_t offsetShift = 1 << (offsetBits - 1);

std::int64_t packedDate(const EntryDate& date) {
    if (!date.known) return 0;
    return date.localSeconds << offsetBits | (date.utcOffsetMinutes + offsetShift);
}

void unpackDate(std::int64_t packed, EntryDate& date) {
    date.known = packed != 0;
    date.localSeconds = date.known ? packed >> offsetBits : 0;
    date.utcOffsetMinutes = static_cast<std::int16_t>(date.known ? (packed & ((1 << offsetBits) - 1)) - offsetShift : 0);
}

std::size_t bytesOf(const WalkEntry& entry) {
    return entry.name.size() + entry.place.size() + (entry.node != 0 ? nodeBytes : 0);
}

// Lets a buffer grow by doubling, but never past `capacity` elements; past half of it, or
// past 64 KiB, it takes all of it at once, so that the old buffer and the new one are never
// both large. (What is taken and not yet filled is never touched: it costs no memory.)
template <typename T>
void makeRoom(std::vector<T>& buffer, std::size_t needed, std::size_t capacity) {
    if (needed <= buffer.capacity()) return;
    const std::size_t doubled = std::max(needed, 2 * buffer.capacity());
    buffer.reserve(doubled > capacity / 2 || doubled * sizeof(T) > largeBuffer ? capacity : doubled);
}

}  // namespace

ListingBatch::ListingBatch(std::size_t bytes, std::filesystem::path runsDirectory)
    : itemCapacity_(std::max<std::size_t>(2, bytes / 8 * 5 / sizeof(Item))),
      byteCapacity_(std::max(2 * (longestName + longestPlace + nodeBytes), bytes / 8 * 3)),
      runsDirectory_(std::move(runsDirectory)) {}

bool ListingBatch::next(OpenDirectory& directory, const EntryFilter& take, EarlyEntries* early) {
    if (last_) return false;
    if (merge_) return takeFromRuns();
    early_ = after_ ? nullptr : early;  // only the first pass of a directory hands out
    read(directory, take);
    if (outOfOrder_) {
        forgetHandedOut();
        read(directory, take);
    }
    return finish();
}

void ListingBatch::read(OpenDirectory& directory, const EntryFilter& take) {
    begin();
    std::uint32_t position = 0;
    try {
        directory.read([&](const WalkEntry& entry) {
            if (take(entry)) offer(entry, position);
            ++position;
        });
    } catch (const Error&) {
        if (handedOut_) forgetHandedOut();  // a directory that cannot be read lists nothing
        throw;
    }
}

bool ListingBatch::takeFrom(ListingBatch& whole, const EntryFilter& take) {
    restart();
    const std::size_t filled = whole.items_.size() * sizeof(Item) + whole.bytes_.size();
    whole.keepOnly(take);
    if (worthTakingOver(whole, filled)) {
        items_ = std::move(whole.items_);
        bytes_ = std::move(whole.bytes_);
        whole.items_ = {};
        whole.bytes_ = {};
        whole.restart();
        last_ = true;
        return !items_.empty();
    }
    begin();
    for (std::size_t i = 0; i < whole.size(); ++i) offer(whole[i], whole.items_[i].position);
    return finish();
}

// Keeps, in their order, the entries `take` accepts; their names stay where they are.
void ListingBatch::keepOnly(const EntryFilter& take) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (take((*this)[i])) items_[kept++] = items_[i];
    items_.resize(kept);
}

// Whether `whole`, which had filled `filled` bytes of storage before it kept only the
// entries taken, hands that storage over: copying is cheaper for a small batch; storage
// filled mostly by entries left out would hold that much more on this level; and what is
// taken over stays within what this batch may hold.
bool ListingBatch::worthTakingOver(const ListingBatch& whole, std::size_t filled) const {
    std::size_t kept = whole.items_.size() * sizeof(Item);
    for (const Item& item : whole.items_) kept += storedBytes(item);
    return filled >= largeBuffer && 2 * kept >= filled && filled <= itemCapacity_ * sizeof(Item) + byteCapacity_ &&
           whole.items_.size() <= itemCapacity_;
}

void ListingBatch::restart() {
    items_.clear();
    bytes_.clear();
    after_.reset();
    bound_.reset();
    last_ = false;
    runFile_.reset();
    runs_.clear();
    merge_.reset();
    keepAside_ = nullptr;
    asideWriter_.reset();
    aside_.reset();
    early_ = nullptr;
    handedOut_.reset();
    outOfOrder_ = false;
}

void ListingBatch::takeAside(ListingBatch& other) {
    restart();
    runFile_ = other.runFile_;
    merge_.emplace(runFile_, std::vector<Run>{*other.aside_});
    other.aside_.reset();
}

WalkEntry ListingBatch::operator[](std::size_t i) const {
    const Item& item = items_[i];
    const char* at = bytes_.data() + item.at;
    WalkEntry entry;
    entry.name = {at, item.nameLength};
    entry.place = {at + item.nameLength, item.placeLength};
    entry.directory = (item.flags & directoryFlag) != 0;
    entry.symlink = (item.flags & symlinkFlag) != 0;
    if (item.flags & nodeFlag) std::memcpy(&entry.node, at + item.nameLength + item.placeLength, nodeBytes);
    entry.size = item.size;
    unpackDate(item.date, entry.date);
    return entry;
}

void ListingBatch::begin() {
    items_.clear();
    bytes_.clear();
    bound_.reset();
    descents_ = 0;
}

void ListingBatch::offer(const WalkEntry& entry, std::uint32_t position) {
    if (outOfOrder_ || entry.name.size() > longestName || entry.place.size() > longestPlace) return;
    const std::uint64_t prefix = prefixOf(entry.name);
    if (after_ && !inListingOrder(after_->prefix, after_->name, after_->position, prefix, entry.name, position)) return;
    if (handedOut_ && !inListingOrder(handedOut_->prefix, handedOut_->name, handedOut_->position, prefix, entry.name, position)) {
        outOfOrder_ = true;
        return;
    }
    if (early_ && items_.size() == itemCapacity_ / handOutWindow) handOutEarly();  // else on as before
    for (;;) {
        if (bound_ && !inListingOrder(prefix, entry.name, position, bound_->prefix, bound_->name, bound_->position)) return;
        if (fits(entry) || handOutEarly()) break;
        if (handedOut_) {  // no longer nearly in order: the runs take over, from the start
            outOfOrder_ = true;
            return;
        }
        if (spill()) break;
        dropLastQuarter();
    }
    const std::uint8_t flags = (entry.directory ? directoryFlag : 0) | (entry.symlink ? symlinkFlag : 0) |
                               (entry.node != 0 ? nodeFlag : 0);
    const std::string_view node(reinterpret_cast<const char*>(&entry.node), entry.node != 0 ? nodeBytes : 0);
    store(prefix, prefixOf(entry.name, 8), position, flags, entry.name, entry.place, node, entry.size, entry.date);
    if (early_ && items_.size() >= 2 && before(items_.back(), items_[items_.size() - 2])) ++descents_;
}

void ListingBatch::store(std::uint64_t prefix, std::uint64_t secondPrefix, std::uint32_t position, std::uint8_t flags,
                         std::string_view name, std::string_view place, std::string_view node, std::uint64_t size,
                         const EntryDate& date) {
    const auto at = static_cast<std::uint32_t>(bytes_.size());
    makeRoom(bytes_, bytes_.size() + name.size() + place.size() + node.size(), byteCapacity_);
    bytes_.resize(at + name.size() + place.size() + node.size());
    char* out = bytes_.data() + at;
    for (const std::string_view part : {name, place, node}) {
        if (!part.empty()) std::memcpy(out, part.data(), part.size());
        out += part.size();
    }
    makeRoom(items_, items_.size() + 1, itemCapacity_);
    items_.push_back({prefix, secondPrefix, position, at, static_cast<std::uint16_t>(name.size()),
                      static_cast<std::uint16_t>(place.size()), flags, size, packedDate(date)});
}

// The entries taken so far, sorted, as a run of the directory's; false where the batch has
// no place for runs (then it reads the directory again for each batch).
bool ListingBatch::spill() {
    if (runsDirectory_.empty() || after_ || bound_) return false;
    if (!runFile_) runFile_ = RunFile::open(runsDirectory_);
    if (!runFile_) {
        runsDirectory_.clear();
        return false;
    }
    sortItems();
    RunWriter run(runFile_);
    run.begin();
    for (const Item& item : items_) run.add(recordOf(item));
    runs_.push_back(run.end());
    items_.clear();
    bytes_.clear();
    return true;
}

// A full batch of a directory that has come in order so far, or nearly, is handed out but
// for its last quarter, which stays so that an entry arriving a little out of place still
// finds its place. False where it is not handed out: not in order, not the directory's first
// pass, or no place to keep its subdirectories aside.
bool ListingBatch::handOutEarly() {
    if (!early_ || after_ || bound_ || !runs_.empty() || descents_ * nearlyInOrder > items_.size()) return false;
    if (keepAside_ && !asideWriter_) {
        if (!runFile_ && !runsDirectory_.empty()) runFile_ = RunFile::open(runsDirectory_);
        if (!runFile_) return false;
        asideWriter_.emplace(runFile_);
        asideWriter_->begin();
    }
    sortItems();
    const std::size_t count = items_.size() - items_.size() / 4;
    early_->handOut(*this, count);
    keepAsideFirst(count);
    handedOut_ = keyOf(items_[count - 1]);
    items_.erase(items_.begin(), items_.begin() + std::ptrdiff_t(count));
    compactNames();  // which leaves the rest in the order they arrived
    descents_ = 0;
    return true;
}

// The last batch of a directory handed out early: its subdirectories, with those handed out
// before, become the run kept aside.
bool ListingBatch::finishHandedOut() {
    keepAsideFirst(items_.size());
    if (asideWriter_) aside_ = asideWriter_->end();
    asideWriter_.reset();
    handedOut_.reset();
    early_ = nullptr;
    last_ = true;
    return !items_.empty();
}

void ListingBatch::keepAsideFirst(std::size_t count) {
    if (!asideWriter_) return;
    for (std::size_t i = 0; i < count; ++i)
        if (keepAside_((*this)[i])) asideWriter_->add(recordOf(items_[i]));
}

// An entry arrived before one handed out early: what was handed out is taken back, and the
// directory is read again as though it had never been in order.
void ListingBatch::forgetHandedOut() {
    early_->takeBack();
    early_ = nullptr;
    handedOut_.reset();
    outOfOrder_ = false;
    asideWriter_.reset();
}

// After a pass that filled runs: the rest is a run too, and the batches come from them all.
bool ListingBatch::startMerge() {
    if (!items_.empty()) spill();
    merge_.emplace(runFile_, std::move(runs_));
    runs_.clear();
    if (keepAside_) {
        asideWriter_.emplace(runFile_);
        asideWriter_->begin();
    }
    return takeFromRuns();
}

// The next batch from the runs: as many entries as fit, already in order.
bool ListingBatch::takeFromRuns() {
    begin();
    while (!merge_->done()) {
        const RunRecord& record = merge_->top();
        if (!fits(record.stored.size())) break;
        const std::string_view stored = record.stored;
        store(record.prefix, record.secondPrefix, record.position, record.flags, stored.substr(0, record.nameLength),
              stored.substr(record.nameLength, record.placeLength), stored.substr(record.nameLength + record.placeLength),
              record.size, record.date);
        if (asideWriter_ && keepAside_((*this)[items_.size() - 1])) asideWriter_->add(record);
        merge_->pop();
    }
    if (merge_->done()) {
        last_ = true;
        merge_.reset();
        if (asideWriter_) aside_ = asideWriter_->end();
        asideWriter_.reset();
    }
    return !items_.empty();
}

bool ListingBatch::finish() {
    if (!runs_.empty()) return startMerge();
    sortItems();
    if (handedOut_) return finishHandedOut();
    last_ = !bound_;
    if (bound_) after_ = keyOf(items_.back());
    bound_.reset();
    return !items_.empty();
}

void ListingBatch::sortItems() {
    const auto less = [this](const Item& a, const Item& b) { return before(a, b); };
    if (!std::is_sorted(items_.begin(), items_.end(), less)) std::sort(items_.begin(), items_.end(), less);
}

EntryDate ListingBatch::dateOf(const Item& item) {
    EntryDate date;
    unpackDate(item.date, date);
    return date;
}

RunRecord ListingBatch::recordOf(const Item& item) const {
    return {item.prefix, item.secondPrefix, item.position, item.nameLength, item.placeLength, item.flags,
            std::string_view(bytes_.data() + item.at, storedBytes(item)), item.size, dateOf(item)};
}

bool ListingBatch::fits(const WalkEntry& entry) const { return fits(bytesOf(entry)); }

bool ListingBatch::fits(std::size_t storedBytes) const {
    return items_.size() < itemCapacity_ && bytes_.size() + storedBytes <= byteCapacity_;
}

// Keeps the first three quarters of the entries taken so far; the rest, and whatever would
// come after them, is left for a later batch.
void ListingBatch::dropLastQuarter() {
    const std::size_t keep = items_.size() - std::max<std::size_t>(1, items_.size() / 4);  // at least one of two
    const auto less = [this](const Item& a, const Item& b) { return before(a, b); };
    std::nth_element(items_.begin(), items_.begin() + std::ptrdiff_t(keep), items_.end(), less);
    bound_ = keyOf(items_[keep]);
    items_.resize(keep);
    compactNames();
}

void ListingBatch::compactNames() {
    // Entries that arrived in order and were sorted so stay in the order of their names.
    const auto stored = [](const Item& a, const Item& b) { return a.at < b.at; };
    if (!std::is_sorted(items_.begin(), items_.end(), stored)) std::sort(items_.begin(), items_.end(), stored);
    std::size_t to = 0;
    for (Item& item : items_) {
        const std::size_t length = storedBytes(item);
        std::memmove(bytes_.data() + to, bytes_.data() + item.at, length);
        item.at = static_cast<std::uint32_t>(to);
        to += length;
    }
    bytes_.resize(to);
}

std::size_t ListingBatch::storedBytes(const Item& item) {
    return item.nameLength + item.placeLength + (item.flags & nodeFlag ? nodeBytes : 0);
}

bool ListingBatch::before(const Item& a, const Item& b) const {
    if (a.prefix == b.prefix && a.secondPrefix != b.secondPrefix) return a.secondPrefix < b.secondPrefix;
    return inListingOrder(a.prefix, nameOf(a), a.position, b.prefix, nameOf(b), b.position);
}

}  // namespace dos
