#include "scan/parallel_scan.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "scan/case_blind_finder.h"
#include "dos/errors.h"

namespace scan {

namespace {

bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

const char* firstLineEnd(const char* from, std::size_t n) {
    const char* end = from + n;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', n));
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>((lf ? lf : end) - from)));
    return cr ? cr : lf;
}

// The lines of an open host file that start in [begin, end): from the first line start at
// or after `begin` to the line end that closes the last of them (in the last stretch, to
// the end of the file). A line starts at 0 and after each CR and each LF.
class StretchReader final : public dos::Reader {
public:
    StretchReader(int fd, const std::string& name, std::uint64_t begin, std::uint64_t end, bool last)
        : fd_(fd), name_(name), pos_(begin), end_(end), last_(last) {}

    std::size_t read(char* buffer, std::size_t n) override {
        if (done_ || n == 0) return 0;
        if (!started_) {
            started_ = true;
            if (pos_ > 0) return firstLines(buffer, n);
        }
        if (last_ || pos_ < end_) return served(buffer, readAt(buffer, last_ ? n : withinStretch(n)));
        return restOfLastLine(buffer, n);
    }
    std::uint64_t size() const override { return end_; }

private:
    std::size_t withinStretch(std::size_t n) const { return static_cast<std::size_t>(std::min<std::uint64_t>(n, end_ - pos_)); }

    // Bytes just read at the position, handed out; none is the end.
    std::size_t served(const char* buffer, std::size_t got) {
        if (got == 0) {
            done_ = true;
            return 0;
        }
        pos_ += got;
        lineEnded_ = isLineEnd(buffer[got - 1]);
        return got;
    }

    // The first read of a stretch that is not the file's first: what follows the first line
    // end at or after `begin` - 1, or nothing when no line starts in the stretch.
    std::size_t firstLines(char* buffer, std::size_t n) {
        --pos_;
        while (pos_ < end_) {
            const std::size_t got = readAt(buffer, withinStretch(n));
            if (got == 0) break;
            if (const char* lineEnd = firstLineEnd(buffer, got)) {
                const auto skip = static_cast<std::size_t>(lineEnd - buffer) + 1;
                pos_ += skip;
                if (pos_ >= end_) break;
                std::memmove(buffer, buffer + skip, got - skip);
                return served(buffer, got - skip);
            }
            pos_ += got;
        }
        done_ = true;
        return 0;
    }

    // Past the stretch: the rest of its last line, to its line end. Read in growing pieces,
    // as what lies behind the line end is the next stretch's and is read again there.
    std::size_t restOfLastLine(char* buffer, std::size_t n) {
        if (lineEnded_) {
            done_ = true;
            return 0;
        }
        std::size_t got = readAt(buffer, std::min(n, restPiece_));
        restPiece_ = std::min(2 * restPiece_, n);
        if (const char* lineEnd = firstLineEnd(buffer, got)) got = static_cast<std::size_t>(lineEnd - buffer) + 1;
        return served(buffer, got);
    }

    std::size_t readAt(char* buffer, std::size_t n) {
        for (;;) {
            const ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(pos_));
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) dos::throwSystemError(dos::op::read(), name_, errno);
        }
    }

    int fd_;
    const std::string& name_;
    std::uint64_t pos_;
    const std::uint64_t end_;
    const bool last_;
    bool started_ = false, done_ = false, lineEnded_ = false;
    std::size_t restPiece_ = 4096;
};

struct Block {
    std::string bytes;
    std::uint64_t lines = 0;
    std::uint64_t cutLines = 0;
};

// A stretch a thread scans.
struct Work {
    std::size_t number;  // stretches are numbered in file order, then in order in the file
    std::size_t file;
    std::shared_ptr<dos::Reader> reader;
    std::uint64_t begin, end;
    bool last;
};

// What a scanning thread has of its own: its read buffer, and what wakes it when it waits
// for room for its blocks. The caller, which scans a stretch now and then, never waits for
// room: it is the one that makes it.
struct ThreadOwn {
    std::vector<char> buffer;
    std::condition_variable wake;
    bool waitsForRoom = true;
};

// A stretch started and not yet taken whole: what its thread has handed over.
struct Stretch {
    std::size_t file;
    bool lastOfFile;
    std::uint64_t length;  // its bytes in the file, for the next stretches' cut
    std::vector<Block> waiting;
    std::size_t heldBytes = 0;  // of the waiting blocks
    // While its thread waits for room: what wakes it. Whoever makes room wakes just that
    // thread; waking all at once costs more than a scan of short files or dense hits.
    std::condition_variable* roomWaiter = nullptr;
    bool done = false;
    bool marked = false;  // the end-of-text mark ended the file's text in it
    std::exception_ptr error;
};

// The hand-over between the scanning threads and the caller. Stretches are started in
// order; the caller takes them in order.
class HandOver {
public:
    HandOver(const std::vector<ScannedFile>& files, const ParallelScanOptions& options)
        : files_(files), options_(options), threads_(scanThreads(options)) {
        options_.stretchBytes = std::max<std::uint64_t>(1, options_.stretchBytes);
        options_.shortestStretch = std::clamp<std::uint64_t>(options_.shortestStretch, 1, options_.stretchBytes);
        options_.blocksPerStretch = std::max<std::size_t>(1, options_.blocksPerStretch);
        options_.stretchesAhead = std::max<std::size_t>(1, options_.stretchesAhead);
    }

    // The next stretch to scan, once it is near enough to the one being taken; none when
    // all are started or the scan is stopped. Opens the files a few ahead of their first
    // stretch.
    std::optional<Work> nextWork() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopped_ || allStarted()) return std::nullopt;
            if (std::optional<Work> work = workNow(lock)) return work;
            if (stopped_ || allStarted()) return std::nullopt;
            ++waitingForWork_;
            forWork_.wait(lock);
            --waitingForWork_;
        }
    }

    // Hands the full block over and gives it an empty one to go on with; waits for room
    // unless it is the caller's. False when the scan is stopped.
    bool put(std::size_t number, Block& block, ThreadOwn& own) {
        std::unique_lock lock(mutex_);
        if (!waitForRoom(lock, number, own)) return false;
        const bool fresh = !enoughFormatted_ && spares_.empty();
        add(number, std::exchange(block, Block{spareBytes(), 0, 0}));
        lock.unlock();
        // Outside the lock: with one heap for all threads, an allocation may wait for it.
        if (fresh) block.bytes.reserve(options_.blockBytes + kLineSlack);
        return true;
    }

    // Hands the stretch's last block over, if there is one, and ends the stretch; false
    // when the scan is stopped.
    bool finish(std::size_t number, Block* last, bool marked, std::exception_ptr error, ThreadOwn& own) {
        std::unique_lock lock(mutex_);
        if (last) {
            if (!waitForRoom(lock, number, own)) return false;
            add(number, std::move(*last));
        }
        Stretch& stretch = at(number);
        scannedBytes_ += stretch.length;
        stretch.done = true;
        stretch.marked = marked;
        stretch.error = std::move(error);
        if (number == first_) forCaller_.notify_one();
        return true;
    }

    // The blocks waiting in the first stretch not yet taken whole, all of them; none once
    // it is done and they are taken. While there are none yet and hits are rare, the caller
    // scans a stretch with `scanHere` rather than wait idle: with few hits it has little
    // else to do, and it is one thread more for the scan.
    std::vector<Block> take(const std::function<void(const Work&)>& scanHere) {
        std::unique_lock lock(mutex_);
        while (!firstHasBlocksOrIsDone()) {
            std::optional<Work> work;
            if (hitsAreRare()) work = workNow(lock, true);
            if (work) {
                lock.unlock();
                scanHere(*work);
                lock.lock();
            } else if (!firstHasBlocksOrIsDone()) {
                // Looking for a stretch, the caller may have met a file that cannot be opened
                // and made it the first stretch, done: nothing would wake it for that one.
                forCaller_.wait(lock);
            }
        }
        std::vector<Block> blocks = std::exchange(stretches_.front().waiting, {});
        stretches_.front().heldBytes = 0;
        for (const Block& block : blocks) takenLines_ += block.lines;
        if (takenLines_ >= options_.formattedLines) enoughFormatted_ = true;
        wakeIfRoom(first_);
        if (waitingForRoom_ > 0) wakeTheNextWithRoom();
        return blocks;
    }

    const std::atomic<bool>& enoughFormatted() const { return enoughFormatted_; }

    // The bytes of blocks taken, for the threads to fill again.
    void recycle(std::vector<Block>& blocks) {
        const std::lock_guard lock(mutex_);
        for (Block& block : blocks)
            if (spares_.size() < kMostSpares) spares_.push_back(std::move(block.bytes));
    }

    // Ends the first stretch, which is done; returns what it was.
    Stretch taken() {
        const std::lock_guard lock(mutex_);
        // One thread may start a stretch more; the thread of the next stretch, now the one
        // being taken, may have room. Waking every thread at every stretch would cost more
        // than the scan of short or empty files.
        if (stretches_.size() == options_.stretchesAhead) forWork_.notify_one();
        Stretch stretch = std::move(stretches_.front());
        stretches_.pop_front();
        ++first_;
        if (!stretches_.empty()) wakeIfRoom(first_);
        return stretch;
    }

    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        forWork_.notify_all();
        for (Stretch& stretch : stretches_) wake(stretch);
    }

private:
    // A file whose stretches are not all started, from the time a thread began to open it.
    struct OpenFile {
        std::size_t index = 0;
        bool opened = false;  // the opening is over, with a reader or an error
        std::shared_ptr<dos::Reader> reader;
        std::exception_ptr error;
        std::uint64_t size = 0;
        bool whole = false;      // scanned as one stretch
        std::uint64_t next = 0;  // where its next stretch begins
    };

    bool waitForRoom(std::unique_lock<std::mutex>& lock, std::size_t number, ThreadOwn& own) {
        while (!stopped_ && own.waitsForRoom && !hasRoom(number)) {
            ++waitingForRoom_;
            at(number).roomWaiter = &own.wake;
            own.wake.wait(lock);
            at(number).roomWaiter = nullptr;
            --waitingForRoom_;
        }
        return !stopped_;
    }

    void add(std::size_t number, Block block) {
        Stretch& stretch = at(number);
        stretch.heldBytes += block.bytes.capacity();
        handedBytes_ += block.bytes.size();
        stretch.waiting.push_back(std::move(block));
        // The caller is woken once the blocks fill the room of the stretch it takes, not
        // for each block.
        if (number == first_ && stretch.waiting.size() >= options_.blocksPerStretch) forCaller_.notify_one();
    }

    bool firstHasBlocksOrIsDone() const {
        return !stretches_.empty() && (!stretches_.front().waiting.empty() || stretches_.front().done);
    }

    bool allStarted() const { return nextFile_ == files_.size() && filesAhead_.empty(); }

    // A stretch to scan now, if one is near enough to the one being taken. The lock is held,
    // and let go while a file is opened: opening takes several system calls, which the other
    // threads need not wait for. A `shortOnly` stretch is the caller's: it opens no file,
    // and as it never waits for room, what it finds is held whatever the bound, so it is cut
    // no longer than the shortest, and a file scanned whole is left to the threads. Where
    // the hits turn dense after all, that holds them to a few hundred KiB.
    std::optional<Work> workNow(std::unique_lock<std::mutex>& lock, bool shortOnly = false) {
        while (!stopped_ && stretches_.size() < options_.stretchesAhead) {
            if (!shortOnly && nextFile_ < files_.size() && filesAhead_.size() < kFilesAhead) {
                openNextFile(lock);
                continue;
            }
            if (filesAhead_.empty() || !filesAhead_.front().opened) return std::nullopt;
            OpenFile& file = filesAhead_.front();
            if (file.error) {
                addStretch(Stretch{file.index, true, 0, {}, 0, nullptr, true, false, file.error});
                filesAhead_.pop_front();
                continue;
            }
            if (shortOnly && file.whole) return std::nullopt;
            return cutStretch(file, shortOnly ? options_.shortestStretch : stretchLength());
        }
        return std::nullopt;
    }

    // Under a hundredth of what was scanned was handed on: found lines are few.
    bool hitsAreRare() const { return scannedBytes_ > 0 && handedBytes_ < scannedBytes_ / 100; }

    // The file's next stretch; its last leaves the file to the stretches' readers.
    Work cutStretch(OpenFile& file, std::uint64_t length) {
        const std::uint64_t begin = file.next;
        const bool last = file.whole || file.size - begin <= length;
        const std::uint64_t end = last ? file.size : begin + length;
        file.next = end;
        addStretch(Stretch{file.index, last, end - begin, {}, 0, nullptr, false, false, nullptr});
        Work work{first_ + stretches_.size() - 1, file.index, file.reader, begin, end, last};
        if (last) filesAhead_.pop_front();
        return work;
    }

    void addStretch(Stretch stretch) {
        stretches_.push_back(std::move(stretch));
        if (stretches_.size() == 1) forCaller_.notify_one();
    }

    // Stretches are cut so that what the threads find ahead of the stretch being taken fits
    // the held bytes twice over: then no thread waits for room while the caller waits for
    // the stretch it takes. Where hits are rare that is the longest stretch; where nearly
    // every line is one, far shorter. Until a stretch is done there is no measure of how
    // much a stretch finds, and the shortest are cut.
    std::uint64_t stretchLength() const {
        if (scannedBytes_ == 0) return options_.shortestStretch;
        const double share = static_cast<double>(options_.heldBytes) / (2.0 * threads_);
        const double found = static_cast<double>(handedBytes_) / static_cast<double>(scannedBytes_);
        const double fits = found > 0 ? share / found : static_cast<double>(options_.stretchBytes);
        if (fits >= static_cast<double>(options_.stretchBytes)) return options_.stretchBytes;
        return std::max(options_.shortestStretch, static_cast<std::uint64_t>(fits));
    }

    Stretch& at(std::size_t number) { return stretches_[number - first_]; }

    void wake(Stretch& stretch) {
        if (stretch.roomWaiter) std::exchange(stretch.roomWaiter, nullptr)->notify_one();
    }
    void wakeIfRoom(std::size_t number) {
        if (at(number).roomWaiter && hasRoom(number)) wake(at(number));
    }
    // The threads of the stretches after the first that wait, up to those whose blocks and
    // the blocks before them fill half the held bytes: they go on for a while before they
    // wait again, and are not woken at every block taken.
    void wakeTheNextWithRoom() {
        std::size_t held = stretches_.front().heldBytes;
        for (std::size_t i = 1; i < stretches_.size(); ++i) {
            held += stretches_[i].heldBytes;
            if (held > options_.heldBytes / 2) return;
            wake(stretches_[i]);
        }
    }

    // Blocks are filled again rather than allocated anew, so the memory of the threads'
    // allocators does not grow with the blocks that passed through them. None spare: put()
    // makes room for a new one. Once nothing more is formatted, a block only counts lines
    // and needs no room.
    std::string spareBytes() {
        if (enoughFormatted_ || spares_.empty()) return {};
        std::string bytes = std::move(spares_.back());
        spares_.pop_back();
        bytes.clear();
        return bytes;
    }

    // The stretch being taken may have a few blocks waiting; the others only so many bytes
    // together with those before them. The room goes to the stretches taken next: a thread
    // far ahead never fills it while the one behind the stretch being taken waits.
    bool hasRoom(std::size_t number) {
        if (number == first_) return at(number).waiting.size() < options_.blocksPerStretch;
        std::size_t held = 0;
        for (std::size_t n = first_; n <= number; ++n) held += at(n).heldBytes;
        return held < options_.heldBytes;
    }

    // Opens the next file with the lock let go. Files are taken in order, and several may
    // be opened at once; stretches are cut from the first only, once it is opened. A file
    // that cannot be opened is one stretch, done, with the error.
    void openNextFile(std::unique_lock<std::mutex>& lock) {
        OpenFile opening;
        opening.index = nextFile_++;
        filesAhead_.push_back(opening);
        lock.unlock();
        try {
            const ScannedFile& file = files_[opening.index];
            opening.reader = dos::openHostFileNoLink(file.path, file.name);
            opening.size = opening.reader->size();
            // A reader without a host file behind it is scanned whole, by one thread.
            opening.whole = opening.reader->hostDescriptor() < 0;
        } catch (...) {
            opening.reader.reset();
            opening.error = std::current_exception();
        }
        opening.opened = true;
        lock.lock();
        // Only the first files ahead leave, and only once opened: this one is still there.
        filesAhead_[opening.index - filesAhead_.front().index] = std::move(opening);
        if (waitingForWork_ > 0) forWork_.notify_all();
    }

    const std::vector<ScannedFile>& files_;
    ParallelScanOptions options_;
    const unsigned threads_;
    std::mutex mutex_;
    std::condition_variable forWork_;     // threads wait on it for a stretch to start
    std::condition_variable forCaller_;   // the caller waits on it for the first stretch
    std::deque<Stretch> stretches_;  // started and not yet taken whole, in order
    std::size_t first_ = 0;          // the number of stretches_.front()
    std::size_t waitingForRoom_ = 0;  // threads in put() waiting
    std::uint64_t takenLines_ = 0;    // found lines the caller was handed
    std::atomic<bool> enoughFormatted_ = false;  // they hold all the formatted lines it keeps
    std::uint64_t scannedBytes_ = 0;  // of the stretches done
    std::uint64_t handedBytes_ = 0;   // in the blocks their threads handed over
    static constexpr std::size_t kMostSpares = 8;
    static constexpr std::size_t kLineSlack = 4096;  // room for the line that fills a block
    std::vector<std::string> spares_;
    std::size_t nextFile_ = 0;         // the next file to open
    std::deque<OpenFile> filesAhead_;  // opened or being opened, not all cut, in order
    static constexpr std::size_t kFilesAhead = 4;
    std::size_t waitingForWork_ = 0;  // threads in nextWork() waiting
    bool stopped_ = false;
};

// Gathers the found lines of one stretch into blocks.
class BlockFiller {
public:
    // `enough`: set once the caller was handed all the formatted lines it keeps.
    BlockFiller(std::size_t file, const HitFormatter& format, const ParallelScanOptions& options,
                const std::atomic<bool>& enough)
        : file_(file), format_(format), options_(options), enough_(enough) {}

    // True when the block is full and is to be handed on.
    bool add(const FoundLine& line) {
        if (found_++ < options_.formattedLines && !enough_.load(std::memory_order_relaxed)) format_(file_, line, block_.bytes);
        ++block_.lines;
        if (!line.whole) ++block_.cutLines;
        return block_.bytes.size() >= options_.blockBytes || block_.lines >= options_.blockLines;
    }
    bool empty() const { return block_.lines == 0; }
    Block& block() { return block_; }
    void clear() {
        block_.bytes.clear();
        block_.lines = block_.cutLines = 0;
    }

private:
    const std::size_t file_;
    const HitFormatter& format_;
    const ParallelScanOptions& options_;
    const std::atomic<bool>& enough_;
    Block block_;
    std::uint64_t found_ = 0;
};

HitBlock view(const Block& block) { return HitBlock{block.bytes, block.lines, block.cutLines}; }

// Scans one stretch; false when the scan was stopped.
bool scanStretch(const Work& work, const ScannedFile& file, const CaseBlindFinder& term, const HitFormatter& format,
                 const ParallelScanOptions& options, HandOver& handOver, ThreadOwn& own) {
    BlockFiller filler(work.file, format, options, handOver.enoughFormatted());
    bool going = true, marked = false;
    std::exception_ptr error;
    try {
        const auto scan = [&](dos::Reader& reader) {
            return scanLines(reader, term, [&](const FoundLine& line) {
                if (filler.add(line)) going = handOver.put(work.number, filler.block(), own);
                return going;
            }, options.hold, own.buffer);
        };
        const int fd = work.reader->hostDescriptor();
        if (fd < 0) {
            marked = scan(*work.reader);
        } else {
            StretchReader stretch(fd, file.name, work.begin, work.end, work.last);
            marked = scan(stretch);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (going) going = handOver.finish(work.number, error || filler.empty() ? nullptr : &filler.block(), marked, error, own);
    return going;
}

// With one thread the caller scans the files itself, one after another, and hands each
// block on as it is full.
void scanOnThisThread(const std::vector<ScannedFile>& files, const CaseBlindFinder& term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options) {
    std::atomic<bool> enough = false;
    std::uint64_t handedLines = 0;
    for (std::size_t index = 0; index < files.size(); ++index) {
        hits.started(index);
        BlockFiller filler(index, format, options, enough);
        bool handing = false;  // an exception now is the caller's own and ends the scan
        const auto handOn = [&] {  // the block is filled again once the caller has it
            handing = true;
            hits.block(index, view(filler.block()));
            handing = false;
            handedLines += filler.block().lines;
            if (handedLines >= options.formattedLines) enough = true;
            filler.clear();
        };
        std::exception_ptr error;
        try {
            const std::unique_ptr<dos::Reader> reader = dos::openHostFileNoLink(files[index].path, files[index].name);
            scanLines(*reader, term, [&](const FoundLine& line) {
                if (filler.add(line)) handOn();
                return true;
            }, options.hold, options.scanBuffer);
            if (!filler.empty()) handOn();
        } catch (...) {
            if (handing) throw;
            error = std::current_exception();
        }
        hits.ended(index, error);
    }
}

// Stops and joins the threads on every way out.
class Threads {
public:
    explicit Threads(HandOver& handOver) : handOver_(handOver) {}
    ~Threads() {
        handOver_.stop();
        for (std::thread& thread : threads_) thread.join();
    }
    template <class F>
    void start(F&& f) {
        threads_.emplace_back(std::forward<F>(f));
    }

private:
    HandOver& handOver_;
    std::vector<std::thread> threads_;
};

}  // namespace

unsigned scanThreads(const ParallelScanOptions& options) {
    return std::max(1u, std::min(std::thread::hardware_concurrency(), options.threads));
}

void scanFilesInOrder(const std::vector<ScannedFile>& files, std::string_view term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options) {
    scanFilesInOrder(files, CaseBlindFinder(term), format, hits, options);
}

void scanFilesInOrder(const std::vector<ScannedFile>& files, const CaseBlindFinder& finder, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options) {
    if (scanThreads(options) == 1) return scanOnThisThread(files, finder, format, hits, options);
    HandOver handOver(files, options);
    Threads threads(handOver);
    for (unsigned i = scanThreads(options); i > 0; --i) {
        threads.start([&] {
            ThreadOwn own{std::vector<char>(options.scanBuffer), {}, true};
            while (const std::optional<Work> work = handOver.nextWork())
                if (!scanStretch(*work, files[work->file], finder, format, options, handOver, own)) return;
        });
    }
    ThreadOwn callerOwn{std::vector<char>(options.scanBuffer), {}, false};
    const auto scanHere = [&](const Work& work) { scanStretch(work, files[work.file], finder, format, options, handOver, callerOwn); };
    for (std::size_t index = 0; index < files.size(); ++index) {
        hits.started(index);
        // After a stretch whose text ended at the mark, or failed, the file's later
        // stretches are taken and dropped.
        bool ended = false;
        std::exception_ptr error;
        for (bool last = false; !last;) {
            for (std::vector<Block> blocks; !(blocks = handOver.take(scanHere)).empty();) {
                if (!ended)
                    for (const Block& block : blocks) hits.block(index, view(block));
                handOver.recycle(blocks);
            }
            const Stretch stretch = handOver.taken();
            last = stretch.lastOfFile;
            if (!ended && (stretch.marked || stretch.error)) {
                ended = true;
                error = stretch.error;
            }
        }
        hits.ended(index, error);
    }
}

}  // namespace scan
