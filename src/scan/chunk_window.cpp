#include "scan/chunk_window.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "dos/io.h"

namespace scan {

namespace {

// What the scan may hold at most: the threads' read buffers and the found lines not yet
// taken.
constexpr std::size_t kScanMemory = 12 * 1024 * 1024;
// The chunks claimed and not yet taken may be this many for each thread.
constexpr std::size_t kChunksPerThread = 8;
// The lines a chunk without a whole buffer may hold (or a quarter of a whole one, where
// that is less).
constexpr std::size_t kFewLines = 8 * 1024;

// What a formatter appends for a found line of that many bytes at most.
constexpr std::size_t mostFormatted(std::size_t lineBytes) { return kFormattedPerByte * lineBytes + kFormattedHead; }

// The processors this process may run on: all of the machine's, unless it was confined to
// some of them.
unsigned usableProcessors() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// A file's size before the scan, for cutting it into chunks; 0 for one that is no regular
// file there, which is then one chunk, read whole, or whose opening tells why it cannot be
// read. A file that grows meanwhile is read to its end in its last chunk.
std::uint64_t sizeToCut(const ScannedFile& file) { return dos::hostFileSizeNoLink(file.path); }

bool ready(const Slot& slot) { return slot.state == Slot::State::Full || slot.state == Slot::State::Done; }

}  // namespace

ScanBudget scanBudget(const ParallelScanOptions& options, std::size_t termSize) {
    ScanBudget budget;
    budget.bufferRoom = std::max(options.slotBytes, mostFormatted(options.hold));
    budget.fewLines = std::min(kFewLines, options.slotBytes / 4);
    // Each thread brings its read buffer, its chunks' few lines (a string grown to them may
    // have twice their room) and two whole buffers; the caller holds one more.
    const std::size_t readBuffer =  // as scanLines makes it
        std::max(options.scanBuffer, 2 * (termSize + options.hold)) + kScanBufferAlignment;
    const std::size_t fewLines = kChunksPerThread * 2 * kFewLines;
    const std::size_t fitting = kScanMemory / (readBuffer + fewLines + 2 * budget.bufferRoom);
    const unsigned processors = usableProcessors();
    const unsigned wanted = options.threads == 0 ? processors : std::min(processors, options.threads);
    budget.threads = static_cast<unsigned>(std::clamp<std::size_t>(fitting, 1, wanted));
    const std::size_t taken = budget.threads * (readBuffer + fewLines) + budget.bufferRoom;
    budget.buffers = std::max<std::size_t>(1, (kScanMemory > taken ? kScanMemory - taken : 0) / budget.bufferRoom);
    return budget;
}

ChunkWindow::ChunkWindow(const std::vector<ScannedFile>& files, const ParallelScanOptions& options, const ScanBudget& budget)
    : options_(options), budget_(budget), slots_(kChunksPerThread * budget.threads) {
    for (const ScannedFile& file : files) sizes_.push_back(sizeToCut(file));
}

std::optional<Chunk> ChunkWindow::claim(const std::optional<Ended>& ended) {
    std::unique_lock lock(mutex_);
    if (ended) {
        Slot& slot = slotOf(ended->number);
        slot.state = Slot::State::Done;
        slot.marked = ended->marked;
        slot.error = ended->error;
        if (ended->number == head_) forTaking_.notify_all();
    }
    forClaim_.wait(lock, [&] { return stopped_ || allCut() || claimable(); });
    if (stopped_ || allCut()) return std::nullopt;
    const bool whole = manyExpected();
    const Chunk chunk = cutNext();
    Slot& slot = slotOf(chunk.number);
    slot.state = Slot::State::Filling;
    slot.lastOfFile = chunk.last;
    slot.length = chunk.end - chunk.begin;
    if (whole) giveBuffer(slot);
    if (allCut()) forClaim_.notify_all();  // the threads still waiting have nothing left to claim
    return chunk;
}

// A whole buffer once the lines outgrow the few (one is free, or the chunk is taken next);
// then, once they would outgrow it, the caller's taking of those so far.
bool ChunkWindow::roomFor(std::uint64_t number, Slot& slot, std::size_t lineBytes) {
    const std::size_t most = mostFormatted(lineBytes);
    if (!slot.whole && slot.bytes.size() + most > budget_.fewLines) {
        std::unique_lock lock(mutex_);
        forTaking_.wait(lock, [&] { return stopped_ || number == head_ || buffersOut_ < budget_.buffers; });
        if (stopped_) return false;
        giveBuffer(slot);
    }
    if (!slot.bytes.empty() && slot.bytes.size() + most > options_.slotBytes && !handOver(number)) return false;
    if (slot.whole && slot.bytes.capacity() < options_.slotBytes) slot.bytes.reserve(options_.slotBytes);
    return true;
}

void ChunkWindow::take(std::vector<Taken>& run) {
    std::vector<std::string> letGo;  // freed once the lock is let go
    std::unique_lock lock(mutex_);
    // Each buffer given back and each slot freed lets one more chunk be claimed.
    std::size_t freed = giveBack(run, letGo);
    forTaking_.wait(lock, [&] { return ready(slotOf(head_)); });
    for (bool full = false; !full && ready(slotOf(head_));) {
        Slot& slot = slotOf(head_);
        full = slot.state == Slot::State::Full;
        run.push_back(Taken{std::move(slot.bytes), slot.whole, slot.lines, slot.cutLines, !full, slot.lastOfFile,
                            slot.marked, slot.error});
        formattedBytes_ += run.back().bytes.size();
        if (full) {
            // Its thread goes on, in a spare buffer where there is one; the caller holds the
            // buffer it took until the next take.
            ++buffersOut_;
            slot.bytes.clear();
            if (!spares_.empty()) giveSpare(slot);
            slot.lines = slot.cutLines = 0;
            slot.state = Slot::State::Filling;
            break;
        }
        scannedBytes_ += slot.length;
        slot = Slot();
        ++head_;
        ++freed;
    }
    for (; freed > 0; --freed) forClaim_.notify_one();
    forTaking_.notify_all();  // the thread of a full slot, and those waiting for a whole buffer
}

void ChunkWindow::stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    forClaim_.notify_all();
    forTaking_.notify_all();
}

// The next chunk's slot is free, and so is a whole buffer where it is expected to need one;
// the chunk taken next always gets one.
bool ChunkWindow::claimable() const {
    return next_ < head_ + slots_.size() && (next_ == head_ || !manyExpected() || buffersOut_ < budget_.buffers);
}

// The next chunk's lines are expected to outgrow the few, as far as the chunks taken so far
// tell (and until they tell).
bool ChunkWindow::manyExpected() const {
    if (scannedBytes_ == 0) return true;
    const double perByte = static_cast<double>(formattedBytes_) / static_cast<double>(scannedBytes_);
    return perByte * static_cast<double>(chunkLength()) > static_cast<double>(budget_.fewLines / 2);
}

// A whole buffer for the slot: a spare one, or room to make one.
void ChunkWindow::giveBuffer(Slot& slot) {
    slot.whole = true;
    ++buffersOut_;
    if (!spares_.empty()) giveSpare(slot);
}

// A spare buffer in place of the slot's, with its lines.
void ChunkWindow::giveSpare(Slot& slot) {
    spares_.back().assign(slot.bytes);
    slot.bytes.swap(spares_.back());
    spares_.pop_back();
}

// The whole buffers the caller took go to the spares, as long as they and those out are no
// more than the buffers the budget has; the others into `letGo`. Returns how many.
std::size_t ChunkWindow::giveBack(std::vector<Taken>& run, std::vector<std::string>& letGo) {
    std::size_t given = 0;
    for (Taken& taken : run) {
        if (!taken.whole) continue;
        --buffersOut_;
        ++given;
        if (taken.bytes.capacity() >= options_.slotBytes && spares_.size() + buffersOut_ < budget_.buffers)
            spares_.push_back(std::move(taken.bytes));
        else
            letGo.push_back(std::move(taken.bytes));
    }
    run.clear();
    return given;
}

// The chunk's lines so far go to the caller, once its slot is the one taken next. False when
// the scan is stopped.
bool ChunkWindow::handOver(std::uint64_t number) {
    std::unique_lock lock(mutex_);
    Slot& slot = slotOf(number);
    slot.state = Slot::State::Full;
    if (number == head_) forTaking_.notify_all();
    forTaking_.wait(lock, [&] { return stopped_ || slot.state == Slot::State::Filling; });
    return !stopped_;
}

Chunk ChunkWindow::cutNext() {
    Chunk chunk;
    chunk.number = next_++;
    chunk.file = nextFile_;
    chunk.begin = nextByte_;
    const std::uint64_t length = chunkLength();
    chunk.last = sizes_[nextFile_] - chunk.begin <= length;
    chunk.end = chunk.last ? sizes_[nextFile_] : chunk.begin + length;
    nextByte_ = chunk.last ? 0 : chunk.end;
    if (chunk.last) ++nextFile_;
    return chunk;
}

// Chunks are cut so that their formatted lines fill about half a buffer, as far as the
// chunks taken so far tell: where they are dense, a chunk's lines still fit its buffer;
// where they are rare, a chunk is long and costs little to claim.
std::uint64_t ChunkWindow::chunkLength() const {
    const std::uint64_t longest = std::max(options_.chunkBytes, options_.longestChunk);
    if (scannedBytes_ == 0) return options_.chunkBytes;
    if (formattedBytes_ == 0) return longest;
    const double fitting = static_cast<double>(options_.slotBytes / 2) * static_cast<double>(scannedBytes_) /
                           static_cast<double>(formattedBytes_);
    return std::clamp(static_cast<std::uint64_t>(fitting), options_.chunkBytes, longest);
}

}  // namespace scan
