#include "scan/parallel_scan.h"

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "scan/case_blind_finder.h"
#include "scan/chunk_reader.h"
#include "scan/chunk_window.h"

namespace scan {

namespace {

// One scanning thread: claims chunks and fills their slots until none is left. It opens
// each chunk's file itself, so no thread waits for another's opening.
class Worker {
public:
    Worker(const std::vector<ScannedFile>& files, ChunkWindow& window, const CaseBlindFinder& finder, const HitFormatter& format,
           const ParallelScanOptions& options)
        : files_(files), window_(window), finder_(finder), format_(format), options_(options), buffer_(options.scanBuffer) {}

    void run() {
        std::optional<Ended> ended;
        while (const std::optional<Chunk> chunk = window_.claim(ended)) {
            ended = scan(*chunk);
            if (!ended) return;
        }
    }

private:
    // How the chunk ended; nothing when the scan was stopped.
    std::optional<Ended> scan(const Chunk& chunk) {
        Slot& slot = window_.slotOf(chunk.number);
        std::uint64_t formatted = 0;
        bool going = true, marked = false;
        std::exception_ptr error;
        const auto onLine = [&](const FoundLine& line) {
            if (formatted < options_.formattedLines && !window_.enoughFormatted()) {
                if (!window_.roomFor(chunk.number, slot, line.start.size())) return going = false;
                format_(chunk.file, line, slot.bytes);
                ++formatted;
            }
            ++slot.lines;
            if (!line.whole) ++slot.cutLines;
            return true;
        };
        try {
            marked = scanChunk(chunk, onLine);
        } catch (...) {
            error = std::current_exception();
        }
        if (!going) return std::nullopt;
        return Ended{chunk.number, marked, error};
    }

    bool scanChunk(const Chunk& chunk, const FoundLineVisitor& onLine) {
        const ScannedFile& file = files_[chunk.file];
        const std::unique_ptr<dos::Reader> opened = dos::openHostFileNoLink(file.path, file.name);
        ChunkReader reader(opened->hostDescriptor(), file.name, chunk.begin, chunk.end, chunk.last);
        return scanLines(reader, finder_, onLine, options_.hold, buffer_);
    }

    const std::vector<ScannedFile>& files_;
    ChunkWindow& window_;
    const CaseBlindFinder& finder_;
    const HitFormatter& format_;
    const ParallelScanOptions& options_;
    std::vector<char> buffer_;
};

// Stops the window and joins the threads on every way out.
class Threads {
public:
    explicit Threads(ChunkWindow& window) : window_(window) {}
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
    ~Threads() {
        window_.stop();
        for (std::thread& thread : threads_) thread.join();
    }
    void start(Worker& worker) { threads_.emplace_back([&worker] { worker.run(); }); }

private:
    ChunkWindow& window_;
    std::vector<std::thread> threads_;
};

}  // namespace

unsigned scanThreads(const ParallelScanOptions& options, std::size_t termSize) { return scanBudget(options, termSize).threads; }

void scanFilesInOrder(const std::vector<ScannedFile>& files, std::string_view term, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options) {
    scanFilesInOrder(files, CaseBlindFinder(term), format, hits, options);
}

void scanFilesInOrder(const std::vector<ScannedFile>& files, const CaseBlindFinder& finder, const HitFormatter& format,
                      OrderedHits& hits, const ParallelScanOptions& options) {
    const ScanBudget budget = scanBudget(options, finder.size());
    ChunkWindow window(files, options, budget);
    std::vector<Worker> workers;
    workers.reserve(budget.threads);  // the threads hold on to their workers
    for (unsigned i = 0; i < budget.threads; ++i) workers.emplace_back(files, window, finder, format, options);
    Threads running(window);
    for (Worker& worker : workers) running.start(worker);

    // After a chunk whose text ended at the mark, or failed, the file's later chunks are
    // taken and dropped.
    std::vector<Taken> run;
    std::uint64_t handedLines = 0;
    std::size_t index = 0;
    bool ended = false;
    std::exception_ptr error;
    if (!files.empty()) hits.started(0);
    while (index < files.size()) {
        window.take(run);
        for (const Taken& taken : run) {
            if (!ended && taken.lines > 0) {
                hits.block(index, HitBlock{taken.bytes, taken.lines, taken.cutLines});
                handedLines += taken.lines;
                if (handedLines >= options.formattedLines) window.setEnoughFormatted();
            }
            if (!taken.done) continue;
            if (!ended && (taken.marked || taken.error)) {
                ended = true;
                error = taken.error;
            }
            if (!taken.lastOfFile) continue;
            hits.ended(index, error);
            ended = false;
            error = nullptr;
            if (++index < files.size()) hits.started(index);
        }
    }
}

}  // namespace scan
