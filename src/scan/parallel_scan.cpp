#include "scan/parallel_scan.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "scan/case_blind_finder.h"
#include "scan/chunk_reader.h"

namespace scan {

namespace {

// What the scanning threads may hold together at most: their read buffers and the slots of
// the window.
constexpr std::size_t kScanMemory = 12 * 1024 * 1024;
// The window holds this many slots for each thread, so that a thread rarely waits for the
// slot the caller takes next.
constexpr std::size_t kSlotsPerThread = 2;

// What a formatter appends for a found line of that many bytes at most.
constexpr std::size_t mostFormatted(std::size_t lineBytes) { return kFormattedPerByte * lineBytes + kFormattedHead; }

// The chunk claimed: lines [begin, end) of a file, or the error that kept it from opening.
struct Chunk {
    std::uint64_t number = 0;  // chunks are numbered in file order, then in order in the file
    std::size_t file = 0;
    std::shared_ptr<dos::Reader> reader;
    std::exception_ptr openError;
    std::uint64_t begin = 0, end = 0;
    bool last = true;  // the file's last chunk
};

// The slot of chunk number n is slot n modulo the window. While it is Filling, its thread
// alone touches it; once Full or Done, the caller takes it, under the lock.
struct Slot {
    enum class State { Free, Filling, Full, Done };
    State state = State::Free;
    bool lastOfFile = false;
    std::uint64_t length = 0;  // the chunk's bytes in its file
    std::string bytes;  // the formatted lines not yet taken
    std::uint64_t lines = 0, cutLines = 0;
    bool marked = false;  // the end-of-text mark ended the file's text in this chunk
    std::exception_ptr error;
};

// What the caller took from a slot.
struct Taken {
    std::uint64_t lines = 0, cutLines = 0;
    bool done = false;  // the chunk is over; otherwise more of its lines follow
    bool lastOfFile = false, marked = false;
    std::exception_ptr error;
};

// The file chunks are being cut from.
struct OpenFile {
    std::shared_ptr<dos::Reader> reader;
    std::uint64_t size = 0, next = 0;
};

class Window {
public:
    Window(const std::vector<ScannedFile>& files, const ParallelScanOptions& options, unsigned threads)
        : files_(files), options_(options), slots_(kSlotsPerThread * threads) {}

    Slot& slotOf(std::uint64_t number) { return slots_[number % slots_.size()]; }
    bool enoughFormatted() const { return enoughFormatted_.load(std::memory_order_relaxed); }
    void setEnoughFormatted() { enoughFormatted_ = true; }

    // The next chunk in order, once its slot is free; none when all are claimed or the
    // scan is stopped.
    std::optional<Chunk> claim() {
        std::unique_lock lock(mutex_);
        forRoom_.wait(lock, [&] { return stopped_ || allCut() || next_ < head_ + slots_.size(); });
        if (stopped_ || allCut()) return std::nullopt;
        Chunk chunk = cutNext();
        if (allCut()) forRoom_.notify_all();  // the threads still waiting have nothing left to claim
        Slot& slot = slotOf(chunk.number);
        slot.state = Slot::State::Filling;
        slot.lastOfFile = chunk.last;
        slot.length = chunk.end - chunk.begin;
        return chunk;
    }

    // The chunk's lines so far go to the caller, once its slot is the one taken next. False
    // when the scan is stopped.
    bool handOver(std::uint64_t number) {
        std::unique_lock lock(mutex_);
        Slot& slot = slotOf(number);
        slot.state = Slot::State::Full;
        if (number == head_) forTaking_.notify_all();
        forTaking_.wait(lock, [&] { return stopped_ || slot.state == Slot::State::Filling; });
        return !stopped_;
    }

    void finish(std::uint64_t number, bool marked, std::exception_ptr error) {
        const std::lock_guard lock(mutex_);
        Slot& slot = slotOf(number);
        slot.state = Slot::State::Done;
        slot.marked = marked;
        slot.error = std::move(error);
        if (number == head_) forTaking_.notify_all();
    }

    // The lines of the slot taken next, once it is full or done, moved into `into`; the
    // room `into` had goes to the slot, so the same strings go round.
    Taken take(std::string& into) {
        std::unique_lock lock(mutex_);
        Slot& slot = slotOf(head_);
        forTaking_.wait(lock, [&] { return slot.state == Slot::State::Full || slot.state == Slot::State::Done; });
        into.clear();
        std::swap(into, slot.bytes);
        Taken taken{slot.lines, slot.cutLines, slot.state == Slot::State::Done, slot.lastOfFile, slot.marked, slot.error};
        slot.lines = slot.cutLines = 0;
        formattedBytes_ += into.size();
        if (taken.done) {
            scannedBytes_ += slot.length;
            slot.state = Slot::State::Free;
            slot.error = nullptr;
            ++head_;
            forRoom_.notify_one();  // room for one more chunk
        } else {
            slot.state = Slot::State::Filling;
            forTaking_.notify_all();  // its thread goes on
        }
        return taken;
    }

    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        forRoom_.notify_all();
        forTaking_.notify_all();
    }

private:

    bool allCut() const { return nextFile_ == files_.size(); }

    // Cuts the next chunk, opening its file first where it is the file's first. A file that
    // cannot be opened is one chunk, with the error; a reader without a host file behind it
    // is one chunk, read whole.
    Chunk cutNext() {
        Chunk chunk;
        chunk.number = next_++;
        chunk.file = nextFile_;
        if (!file_) {
            try {
                const ScannedFile& file = files_[nextFile_];
                file_.emplace(OpenFile{dos::openHostFileNoLink(file.path, file.name), 0, 0});
                file_->size = file_->reader->size();
            } catch (...) {
                chunk.openError = std::current_exception();
                file_.reset();
                ++nextFile_;
                return chunk;
            }
        }
        chunk.reader = file_->reader;
        chunk.begin = file_->next;
        const bool whole = file_->reader->hostDescriptor() < 0;
        const std::uint64_t length = chunkLength();
        chunk.last = whole || file_->size - chunk.begin <= length;
        chunk.end = chunk.last ? file_->size : chunk.begin + length;
        file_->next = chunk.end;
        if (chunk.last) {
            file_.reset();
            ++nextFile_;
        }
        return chunk;
    }

    // Chunks are cut so that their formatted lines fill about half a slot, as far as the
    // chunks taken so far tell: where hits are rare, the window spans much of the files and
    // a thread that falls behind holds up no other; where they are dense, a chunk's lines
    // still fit its slot. Memory does not depend on it: a slot never holds more than its
    // size.
    std::uint64_t chunkLength() const {
        const std::uint64_t longest = std::max(options_.chunkBytes, options_.longestChunk);
        if (scannedBytes_ == 0) return options_.chunkBytes;
        if (formattedBytes_ == 0) return longest;
        const double fitting = static_cast<double>(options_.slotBytes / 2) * static_cast<double>(scannedBytes_) /
                               static_cast<double>(formattedBytes_);
        return std::clamp(static_cast<std::uint64_t>(fitting), options_.chunkBytes, longest);
    }

    const std::vector<ScannedFile>& files_;
    const ParallelScanOptions& options_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    // Threads wait on it for a free slot. Each slot freed lets one more chunk be claimed.
    std::condition_variable forRoom_;
    // The caller waits on it for the slot taken next to be full or done, and a thread whose
    // slot is full for the caller to take its lines. Few wait on it at once.
    std::condition_variable forTaking_;
    std::uint64_t next_ = 0;  // the number of the next chunk to claim
    std::uint64_t head_ = 0;  // the number of the chunk the caller takes next
    std::size_t nextFile_ = 0;            // the file chunks are cut from
    std::optional<OpenFile> file_;        // it, once opened
    std::uint64_t scannedBytes_ = 0, formattedBytes_ = 0;  // of the chunks taken
    std::atomic<bool> enoughFormatted_ = false;  // the caller holds all the formatted lines it keeps
    bool stopped_ = false;
};

// One scanning thread: claims chunks and fills their slots until none is left.
class Worker {
public:
    Worker(const std::vector<ScannedFile>& files, Window& window, const CaseBlindFinder& finder, const HitFormatter& format,
           const ParallelScanOptions& options)
        : files_(files), window_(window), finder_(finder), format_(format), options_(options), buffer_(options.scanBuffer) {}

    void run() {
        while (const std::optional<Chunk> chunk = window_.claim())
            if (!scan(*chunk)) return;
    }

private:
    // False when the scan was stopped.
    bool scan(const Chunk& chunk) {
        Slot& slot = window_.slotOf(chunk.number);
        if (slot.bytes.capacity() < options_.slotBytes && !window_.enoughFormatted()) slot.bytes.reserve(options_.slotBytes);
        std::uint64_t formatted = 0;
        bool going = true, marked = false;
        std::exception_ptr error = chunk.openError;
        const auto onLine = [&](const FoundLine& line) {
            if (formatted < options_.formattedLines && !window_.enoughFormatted()) {
                // A line that might not fit its slot waits until the lines before it are taken.
                if (!slot.bytes.empty() && slot.bytes.size() + mostFormatted(line.start.size()) > options_.slotBytes &&
                    !window_.handOver(chunk.number))
                    return going = false;
                format_(chunk.file, line, slot.bytes);
                ++formatted;
            }
            ++slot.lines;
            if (!line.whole) ++slot.cutLines;
            return true;
        };
        try {
            if (chunk.reader) marked = scanChunk(chunk, onLine);
        } catch (...) {
            error = std::current_exception();
        }
        if (going) window_.finish(chunk.number, marked, error);
        return going;
    }

    bool scanChunk(const Chunk& chunk, const FoundLineVisitor& onLine) {
        const int fd = chunk.reader->hostDescriptor();
        if (fd < 0) return scanLines(*chunk.reader, finder_, onLine, options_.hold, buffer_);
        ChunkReader reader(fd, files_[chunk.file].name, chunk.begin, chunk.end, chunk.last);
        return scanLines(reader, finder_, onLine, options_.hold, buffer_);
    }

    const std::vector<ScannedFile>& files_;
    Window& window_;
    const CaseBlindFinder& finder_;
    const HitFormatter& format_;
    const ParallelScanOptions& options_;
    std::vector<char> buffer_;
};

// Stops the window and joins the threads on every way out.
class Threads {
public:
    explicit Threads(Window& window) : window_(window) {}
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
    ~Threads() {
        window_.stop();
        for (std::thread& thread : threads_) thread.join();
    }
    void start(Worker& worker) { threads_.emplace_back([&worker] { worker.run(); }); }

private:
    Window& window_;
    std::vector<std::thread> threads_;
};

}  // namespace

unsigned scanThreads(const ParallelScanOptions& options, std::size_t termSize) {
    const std::size_t readBuffer = std::max(options.scanBuffer, 2 * (termSize + options.hold));  // as scanLines makes it
    const std::size_t slot = std::max(options.slotBytes, mostFormatted(options.hold));
    const std::size_t perThread = readBuffer + kSlotsPerThread * slot;
    const std::size_t fitting = std::max<std::size_t>(1, kScanMemory / perThread);
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned wanted = options.threads == 0 ? processors : std::min(processors, options.threads);
    return static_cast<unsigned>(std::min<std::size_t>(wanted, fitting));
}

void scanFilesInOrder(const std::vector<ScannedFile>& files, std::string_view term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options) {
    scanFilesInOrder(files, CaseBlindFinder(term), format, hits, options);
}

void scanFilesInOrder(const std::vector<ScannedFile>& files, const CaseBlindFinder& finder, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options) {
    const unsigned threads = scanThreads(options, finder.size());
    Window window(files, options, threads);
    std::vector<Worker> workers;
    workers.reserve(threads);  // the threads hold on to their workers
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back(files, window, finder, format, options);
    Threads running(window);
    for (Worker& worker : workers) running.start(worker);

    std::string bytes;
    bytes.reserve(options.slotBytes);  // it goes to a slot at the next take
    std::uint64_t handedLines = 0;
    for (std::size_t index = 0; index < files.size(); ++index) {
        hits.started(index);
        // After a chunk whose text ended at the mark, or failed, the file's later chunks
        // are taken and dropped.
        bool ended = false;
        std::exception_ptr error;
        for (bool last = false; !last;) {
            const Taken taken = window.take(bytes);
            if (!ended && taken.lines > 0) {
                hits.block(index, HitBlock{bytes, taken.lines, taken.cutLines});
                handedLines += taken.lines;
                if (handedLines >= options.formattedLines) window.setEnoughFormatted();
            }
            if (!taken.done) continue;
            last = taken.lastOfFile;
            if (!ended && (taken.marked || taken.error)) {
                ended = true;
                error = taken.error;
            }
        }
        hits.ended(index, error);
    }
}

}  // namespace scan
