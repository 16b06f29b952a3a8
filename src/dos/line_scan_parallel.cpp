#include "dos/line_scan_parallel.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "dos/case_blind_finder.h"
#include "dos/errors.h"

namespace dos {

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
class StretchReader final : public Reader {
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
        restPiece_ *= 2;
        if (const char* lineEnd = firstLineEnd(buffer, got)) got = static_cast<std::size_t>(lineEnd - buffer) + 1;
        return served(buffer, got);
    }

    std::size_t readAt(char* buffer, std::size_t n) {
        for (;;) {
            const ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(pos_));
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throwSystemError(op::read(), name_, errno);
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
    std::shared_ptr<Reader> reader;
    std::uint64_t begin, end;
    bool last;
};

// A stretch started and not yet taken whole: what its thread has handed over.
struct Stretch {
    std::size_t file;
    bool lastOfFile;
    std::deque<Block> waiting;
    bool done = false;
    bool marked = false;  // the end-of-text mark ended the file's text in it
    std::exception_ptr error;
};

// The hand-over between the scanning threads and the caller. Stretches are started in
// order; the caller takes them in order.
class HandOver {
public:
    HandOver(const std::vector<ScannedFile>& files, const ParallelScanOptions& options)
        : files_(files), options_(options) {
        options_.stretchBytes = std::max<std::uint64_t>(1, options_.stretchBytes);
        options_.blocksPerStretch = std::max<std::size_t>(1, options_.blocksPerStretch);
        options_.stretchesAhead = std::max<std::size_t>(1, options_.stretchesAhead);
    }

    // The next stretch to scan, once it is near enough to the one being taken; none when
    // all are started or the scan is stopped. Opens each file as its first stretch is due.
    std::optional<Work> nextWork() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopped_ || allStarted() || stretches_.size() < options_.stretchesAhead; });
            if (stopped_ || allStarted()) return std::nullopt;
            if (openFile_.reader && openFile_.next < openFile_.stretches) break;
            openNextFile();
        }
        const std::uint64_t k = openFile_.next++;
        const bool last = openFile_.next == openFile_.stretches;
        stretches_.push_back(Stretch{openFile_.index, last, {}, false, false, nullptr});
        return Work{first_ + stretches_.size() - 1, openFile_.index, openFile_.reader, k * options_.stretchBytes,
                    last ? openFile_.size : (k + 1) * options_.stretchBytes, last};
    }

    // False when the scan is stopped.
    bool put(std::size_t number, Block block) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || at(number).waiting.size() < options_.blocksPerStretch; });
        if (stopped_) return false;
        at(number).waiting.push_back(std::move(block));
        changed_.notify_all();
        return true;
    }

    void finish(std::size_t number, bool marked, std::exception_ptr error) {
        const std::lock_guard lock(mutex_);
        Stretch& stretch = at(number);
        stretch.done = true;
        stretch.marked = marked;
        stretch.error = std::move(error);
        changed_.notify_all();
    }

    // The next block of the first stretch not yet taken whole; none once it is done.
    std::optional<Block> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !stretches_.empty() && (!stretches_.front().waiting.empty() || stretches_.front().done); });
        Stretch& stretch = stretches_.front();
        if (stretch.waiting.empty()) return std::nullopt;
        Block block = std::move(stretch.waiting.front());
        stretch.waiting.pop_front();
        changed_.notify_all();
        return block;
    }

    // Ends the first stretch, which is done; returns what it was.
    Stretch taken() {
        const std::lock_guard lock(mutex_);
        Stretch stretch = std::move(stretches_.front());
        stretches_.pop_front();
        ++first_;
        changed_.notify_all();
        return stretch;
    }

    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    struct OpenFile {
        std::size_t index = 0;
        std::shared_ptr<Reader> reader;
        std::uint64_t size = 0, stretches = 0, next = 0;
    };

    bool allStarted() const {
        return nextFile_ == files_.size() && (!openFile_.reader || openFile_.next == openFile_.stretches);
    }

    Stretch& at(std::size_t number) { return stretches_[number - first_]; }

    // A file that cannot be opened is one stretch, done, with the error.
    void openNextFile() {
        const std::size_t index = nextFile_++;
        openFile_ = OpenFile{};
        try {
            const ScannedFile& file = files_[index];
            std::shared_ptr<Reader> reader = openHostFile(file.path, file.name);
            const std::uint64_t size = reader->size();
            const std::uint64_t stretch = options_.stretchBytes;
            // A reader without a host file behind it is scanned whole, by one thread.
            const std::uint64_t count = reader->hostDescriptor() < 0 ? 1 : std::max<std::uint64_t>(1, (size + stretch - 1) / stretch);
            openFile_ = OpenFile{index, std::move(reader), size, count, 0};
        } catch (...) {
            stretches_.push_back(Stretch{index, true, {}, true, false, std::current_exception()});
            changed_.notify_all();
        }
    }

    const std::vector<ScannedFile>& files_;
    ParallelScanOptions options_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Stretch> stretches_;  // started and not yet taken whole, in order
    std::size_t first_ = 0;          // the number of stretches_.front()
    std::size_t nextFile_ = 0;
    OpenFile openFile_;
    bool stopped_ = false;
};

// Scans one stretch; false when the scan was stopped.
bool scanStretch(const Work& work, const ScannedFile& file, const CaseBlindFinder& term, const HitFormatter& format,
                 const ParallelScanOptions& options, HandOver& handOver) {
    Block block;
    std::uint64_t found = 0;
    bool going = true, marked = false;
    std::exception_ptr error;
    try {
        const auto scan = [&](Reader& reader) {
            return scanLines(reader, term, [&](const FoundLine& line) {
                if (found++ < options.formattedLines) format(work.file, line, block.bytes);
                ++block.lines;
                if (!line.whole) ++block.cutLines;
                if (block.bytes.size() >= options.blockBytes || block.lines >= options.blockLines)
                    going = handOver.put(work.number, std::exchange(block, {}));
                return going;
            }, options.hold, options.scanBuffer);
        };
        const int fd = work.reader->hostDescriptor();
        if (fd < 0) {
            marked = scan(*work.reader);
        } else {
            StretchReader stretch(fd, file.name, work.begin, work.end, work.last);
            marked = scan(stretch);
        }
        if (going && block.lines > 0) going = handOver.put(work.number, std::move(block));
    } catch (...) {
        error = std::current_exception();
    }
    if (going) handOver.finish(work.number, marked, error);
    return going;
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
    const CaseBlindFinder finder(term);
    HandOver handOver(files, options);
    Threads threads(handOver);
    for (unsigned i = scanThreads(options); i > 0; --i) {
        threads.start([&] {
            while (const std::optional<Work> work = handOver.nextWork())
                if (!scanStretch(*work, files[work->file], finder, format, options, handOver)) return;
        });
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        hits.started(index);
        // After a stretch whose text ended at the mark, or failed, the file's later
        // stretches are taken and dropped.
        bool ended = false;
        std::exception_ptr error;
        for (bool last = false; !last;) {
            while (std::optional<Block> block = handOver.take())
                if (!ended) hits.block(index, HitBlock{block->bytes, block->lines, block->cutLines});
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

}  // namespace dos
