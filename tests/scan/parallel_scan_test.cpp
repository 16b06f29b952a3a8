#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "scan/case_blind_finder.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "scan/line_scan.h"
#include "scan/parallel_scan.h"
#include "support/rig.h"

namespace {

// What the caller was handed, file by file: the formatted lines, the counts, the end.
struct FileResult {
    std::string lines;
    std::uint64_t found = 0, cut = 0;
    bool started = false, ended = false, failed = false;
    bool operator==(const FileResult&) const = default;
};

class Recorder final : public scan::OrderedHits {
public:
    explicit Recorder(std::size_t files) : results(files) {}
    void started(std::size_t index) override {
        // Files come one after another, each whole before the next.
        EXPECT_EQ(index, next_);
        results[index].started = true;
    }
    void block(std::size_t index, const scan::HitBlock& block) override {
        EXPECT_TRUE(results[index].started && !results[index].ended);
        results[index].lines += block.bytes;
        results[index].found += block.lines;
        results[index].cut += block.cutLines;
    }
    void ended(std::size_t index, std::exception_ptr error) override {
        results[index].ended = true;
        results[index].failed = error != nullptr;
        ++next_;
    }
    std::vector<FileResult> results;

private:
    std::size_t next_ = 0;
};

void formatLine(std::size_t, const scan::FoundLine& line, std::string& out) {
    out.append(line.start);
    out += line.whole ? "|\n" : "+\n";
}

// What one scan after another gives for the same files.
std::vector<FileResult> oneAfterAnother(const std::vector<scan::ScannedFile>& files, const std::string& term, std::size_t hold) {
    std::vector<FileResult> results(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileResult& r = results[i];
        r.started = r.ended = true;
        try {
            auto reader = dos::openHostFile(files[i].path, files[i].name);
            scan::scanLines(*reader, scan::CaseBlindFinder(term), [&](const scan::FoundLine& line) {
                formatLine(i, line, r.lines);
                ++r.found;
                if (!line.whole) ++r.cut;
                return true;
            }, hold);
        } catch (const dos::Error&) {
            r.failed = true;
        }
    }
    return results;
}

std::vector<FileResult> inParallel(const std::vector<scan::ScannedFile>& files, const std::string& term,
                                   const scan::ParallelScanOptions& options) {
    Recorder recorder(files.size());
    scan::scanFilesInOrder(files, term, formatLine, recorder, options);
    return recorder.results;
}

// Writes the catalogue CDn.DAT into the folder, as the scan is given it.
scan::ScannedFile writeCatalogue(const rig::TempDir& dir, std::size_t number, const std::string& text) {
    const std::string name = "CD" + std::to_string(number) + ".DAT";
    rig::writeFile(dir.path() / name, text);
    return {dir.path() / name, name};
}

// Catalogues of every kind of line end, lines at and across every chunk end, long lines,
// a file without a line end at its end, an empty file, one with nothing found.
std::vector<scan::ScannedFile> catalogues(const rig::TempDir& dir) {
    std::vector<std::string> texts;
    std::string many;
    for (int i = 0; i < 300; ++i) many += "DATEI" + std::to_string(i) + (i % 3 ? ".ZIP  Ein Zip-Archiv\r\n" : ".TXT  Text\n");
    texts.push_back(many);
    texts.push_back("zip am Anfang\rmitten ZIP\r\n\r\n" + std::string(500, 'x') + "zip" + std::string(300, 'y') + "\nZIP");
    texts.push_back("");
    texts.push_back("nichts zu finden\r\nauch hier nicht\r\n");
    std::string shortLines;
    for (int i = 0; i < 200; ++i) shortLines += i % 2 ? "zip\r\n" : "z\n";
    texts.push_back(shortLines + "\x1A");
    std::vector<scan::ScannedFile> files;
    for (std::size_t i = 0; i < texts.size(); ++i) files.push_back(writeCatalogue(dir, i + 1, texts[i]));
    return files;
}

TEST(ParallelLineScan, HandsOnWhatOneScanAfterAnotherFindsWhateverTheChunksSlotsAndThreads) {
    rig::TempDir dir;
    const auto files = catalogues(dir);
    const auto expected = oneAfterAnother(files, "zip", 40);
    ASSERT_GT(expected[0].found, 150u);
    ASSERT_EQ(expected[1].cut, 1u);
    struct Shape {
        std::uint64_t chunk;
        std::size_t slot;
        unsigned threads;
    };
    // A slot of 1 byte hands every line over on its own, and a thread whose chunk is not the
    // one taken next waits with it.
    for (const Shape& shape : {Shape{1, 1, 4}, Shape{7, 10, 3}, Shape{64, 1, 2}, Shape{333, 100, 1}, Shape{50, 1, 8},
                               Shape{900, 16, 4}, Shape{5000, 64, 8}, Shape{256 * 1024, 64 * 1024, 8}}) {
        scan::ParallelScanOptions options;
        options.hold = 40;
        options.chunkBytes = options.longestChunk = shape.chunk;
        options.slotBytes = shape.slot;
        options.threads = shape.threads;
        EXPECT_EQ(inParallel(files, "zip", options), expected) << "chunks of " << shape.chunk << " bytes";
    }
}

// Chunks full of hits among chunks with few: what a dense one hands over, a slot at a time,
// keeps its place.
TEST(ParallelLineScan, DenseChunksAmongRareOnesKeepTheirPlace) {
    rig::TempDir dir;
    std::string rare, thenDense;
    for (int i = 0; i < 4000; ++i) rare += "Zeile " + std::to_string(i) + (i % 997 == 0 ? " zip\r\n" : " nichts\r\n");
    for (int i = 0; i < 3000; ++i) thenDense += i < 2000 ? "nichts hier\r\n" : "zip " + std::to_string(i) + "\r\n";
    std::vector<scan::ScannedFile> files;
    for (std::size_t i = 1; i <= 6; ++i) files.push_back(writeCatalogue(dir, i, i % 3 == 0 ? thenDense : rare));
    const auto expected = oneAfterAnother(files, "zip", scan::kLineHold);
    for (const std::size_t slot : {std::size_t{1}, std::size_t{64}, std::size_t{1} << 20}) {
        scan::ParallelScanOptions options;
        options.chunkBytes = 2000;
        options.slotBytes = slot;
        options.threads = 2;
        EXPECT_EQ(inParallel(files, "zip", options), expected) << "slot " << slot;
    }
}

// Where rare hits turn dense, a chunk's lines far outgrow its slot: they go on a slot at a
// time, and what waits to be handed on stays near the slots of the window.
TEST(ParallelLineScan, WhatWaitsToBeHandedOnStaysBoundedWhenRareHitsTurnDense) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 60000; ++i) text += "Zeile ohne Treffer, nur ein wenig Text\r\n";
    for (int i = 0; i < 40000; ++i) text += "zip\n";
    std::vector<scan::ScannedFile> files;
    for (std::size_t i = 1; i <= 4; ++i) files.push_back(writeCatalogue(dir, i, text));
    scan::ParallelScanOptions options;
    options.chunkBytes = 256 * 1024;
    options.slotBytes = 256;
    options.threads = 2;
    // Formatted and not yet handed on, at its most.
    std::atomic<std::int64_t> formatted{0}, handedOn{0}, mostWaiting{0};
    const auto format = [&](std::size_t, const scan::FoundLine& line, std::string& out) {
        const std::size_t before = out.size();
        formatLine(0, line, out);
        const std::int64_t waiting = formatted += static_cast<std::int64_t>(out.size() - before);
        std::int64_t most = mostWaiting.load();
        while (waiting - handedOn.load() > most && !mostWaiting.compare_exchange_weak(most, waiting - handedOn.load())) {
        }
    };
    class Counter final : public scan::OrderedHits {
    public:
        explicit Counter(std::atomic<std::int64_t>& handedOn) : handedOn_(handedOn) {}
        void block(std::size_t, const scan::HitBlock& block) override { handedOn_ += static_cast<std::int64_t>(block.bytes.size()); }
        void ended(std::size_t, std::exception_ptr) override {}

    private:
        std::atomic<std::int64_t>& handedOn_;
    } counter(handedOn);
    scan::scanFilesInOrder(files, "zip", format, counter, options);
    EXPECT_EQ(handedOn.load(), 4 * 40000 * 5);
    // A slot or so per slot of the window: far below a chunk full of hits (about 200 KiB
    // here).
    EXPECT_LT(mostWaiting.load(), 8 * 1024);
}

TEST(ParallelLineScan, TheEndOfTextMarkEndsAFileInWhicheverChunkItStands) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 100; ++i) text += "zip " + std::to_string(i) + (i == 40 ? " vor\x1A nach\r\n" : "\r\n");
    rig::writeFile(dir.path() / "CD1.DAT", text);
    rig::writeFile(dir.path() / "CD2.DAT", "zip danach\r\n");
    const std::vector<scan::ScannedFile> files = {{dir.path() / "CD1.DAT", "CD1.DAT"}, {dir.path() / "CD2.DAT", "CD2.DAT"}};
    scan::ParallelScanOptions options;
    options.chunkBytes = options.longestChunk = 50;
    options.slotBytes = 1;
    const auto results = inParallel(files, "ZIP", options);
    EXPECT_EQ(results[0].found, 41u);
    EXPECT_TRUE(results[0].lines.ends_with("zip 39|\nzip 40 vor|\n"));
    EXPECT_EQ(results[1].lines, "zip danach|\n");
    EXPECT_EQ(results, oneAfterAnother(files, "ZIP", scan::kLineHold));
}

// The line is read on past the end of its chunk in many small reads.
TEST(ParallelLineScan, ALineFarLongerThanItsChunkIsScannedToItsEnd) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "CD1.DAT", "zip davor\r\n" + std::string(20000, 'x') + "zip\r\nzip danach\r\n");
    scan::ParallelScanOptions options;
    options.hold = 10;
    options.chunkBytes = options.longestChunk = 100;
    options.scanBuffer = 64;
    const auto results = inParallel({{dir.path() / "CD1.DAT", "CD1.DAT"}}, "zip", options);
    EXPECT_EQ(results[0].lines, "zip davor|\n" + std::string(10, 'x') + "+\nzip danach|\n");
}

TEST(ParallelLineScan, AFileThatCannotBeReadIsAnErrorAndTheOthersAreStillScanned) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "CD1.DAT", "zip eins\r\n");
    std::filesystem::create_directory(dir.path() / "CD2.DAT");
    rig::writeFile(dir.path() / "CD4.DAT", "zip vier\r\n");
    const std::vector<scan::ScannedFile> files = {{dir.path() / "CD1.DAT", "CD1.DAT"},
                                                 {dir.path() / "CD2.DAT", "CD2.DAT"},
                                                 {dir.path() / "CD3.DAT", "CD3.DAT"},
                                                 {dir.path() / "CD4.DAT", "CD4.DAT"}};
    const auto results = inParallel(files, "zip", {});
    EXPECT_EQ(results, oneAfterAnother(files, "zip", scan::kLineHold));
    scan::ParallelScanOptions oneThread;
    oneThread.threads = 1;
    EXPECT_EQ(inParallel(files, "zip", oneThread), results);
    EXPECT_EQ(results[0].lines, "zip eins|\n");
    EXPECT_TRUE(results[1].failed && results[2].failed);
    EXPECT_EQ(results[3].lines, "zip vier|\n");
}

// Files that cannot be read among many small ones, of a few chunks each: what each holds,
// and each that cannot be read, still comes in the files' order, however few slots there
// are.
TEST(ParallelLineScan, FilesThatCannotBeReadAmongOthersKeepTheirOrderAndTheirErrors) {
    rig::TempDir dir;
    std::vector<scan::ScannedFile> files;
    for (std::size_t i = 1; i <= 40; ++i) {
        if (i % 5 == 0) {
            std::filesystem::create_directory(dir.path() / ("CD" + std::to_string(i) + ".DAT"));
            files.push_back({dir.path() / ("CD" + std::to_string(i) + ".DAT"), "CD" + std::to_string(i) + ".DAT"});
        } else if (i % 7 == 0) {
            files.push_back({dir.path() / "FEHLT.DAT", "FEHLT.DAT"});
        } else {
            std::string text;
            for (std::size_t line = 0; line < i * 3; ++line) text += "zip " + std::to_string(i) + "." + std::to_string(line) + "\r\n";
            files.push_back(writeCatalogue(dir, i, text));
        }
    }
    const auto expected = oneAfterAnother(files, "zip", scan::kLineHold);
    for (const unsigned threads : {1u, 2u, 4u, 8u}) {
        scan::ParallelScanOptions options;
        options.chunkBytes = 40;
        options.slotBytes = 16;
        options.threads = threads;
        EXPECT_EQ(inParallel(files, "zip", options), expected) << threads << " threads";
    }
}

// A run of files that cannot be opened, between one without hits and one with: each is
// handed on with its error and the scan goes on.
TEST(ParallelLineScan, FilesThatCannotBeOpenedAfterRareHitsAreHandedOnAndTheScanGoesOn) {
    rig::TempDir dir;
    std::string nothing;
    for (int i = 0; i < 100; ++i) nothing += "nichts zu finden\r\n";
    std::vector<scan::ScannedFile> files{writeCatalogue(dir, 1, nothing)};
    for (std::size_t i = 2; i <= 30; ++i) {
        const std::string name = "CD" + std::to_string(i) + ".DAT";
        std::filesystem::create_directory(dir.path() / name);
        files.push_back({dir.path() / name, name});
    }
    files.push_back(writeCatalogue(dir, 31, "zip am Ende\r\n"));
    files.push_back({dir.path() / "FEHLT.DAT", "FEHLT.DAT"});
    const auto expected = oneAfterAnother(files, "zip", scan::kLineHold);
    for (const std::uint64_t chunk : {std::uint64_t{10}, std::uint64_t{256} * 1024}) {
        for (const unsigned threads : {2u, 8u}) {
            scan::ParallelScanOptions options;
            options.chunkBytes = chunk;
            options.threads = threads;
            EXPECT_EQ(inParallel(files, "zip", options), expected) << chunk << " bytes a chunk, " << threads << " threads";
        }
    }
}

// A slot is filled in room made for its whole hand-over size before its first line, rather
// than grown line by line; the caller gives each slot's room back.
TEST(ParallelLineScan, EveryBlockStartsWithRoomForAWholeSlot) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "zip " + std::to_string(i) + " ein Treffer auf jeder Zeile\r\n";
    const std::vector<scan::ScannedFile> files{writeCatalogue(dir, 1, text)};
    scan::ParallelScanOptions options;
    options.slotBytes = 1024;
    options.chunkBytes = 4096;
    options.threads = 2;
    std::mutex mutex;
    std::vector<std::size_t> roomAtStart;
    const auto format = [&](std::size_t index, const scan::FoundLine& line, std::string& out) {
        if (out.empty()) {
            const std::lock_guard lock(mutex);
            roomAtStart.push_back(out.capacity());
        }
        formatLine(index, line, out);
    };
    Recorder recorder(files.size());
    scan::scanFilesInOrder(files, "zip", format, recorder, options);
    ASSERT_EQ(recorder.results[0].found, 2000u);
    ASSERT_GT(roomAtStart.size(), 2u);
    for (std::size_t i = 0; i < roomAtStart.size(); ++i) EXPECT_GE(roomAtStart[i], options.slotBytes) << "block " << i;
}

TEST(ParallelLineScan, OnlyTheFirstLinesOfAChunkAreFormattedButAllAreCounted) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "CD1.DAT", "zip 1\r\nzip 2\r\nzip 3\r\nzip 4\r\n");
    scan::ParallelScanOptions options;
    options.formattedLines = 2;
    const auto results = inParallel({{dir.path() / "CD1.DAT", "CD1.DAT"}}, "zip", options);
    EXPECT_EQ(results[0].lines, "zip 1|\nzip 2|\n");
    EXPECT_EQ(results[0].found, 4u);
}

// Once the caller holds the first lines it keeps, later chunks are only counted; the
// first lines of the whole scan are all there, in order, on one thread or many.
TEST(ParallelLineScan, TheFirstLinesOfTheWholeScanAreFormattedAndTheRestCounted) {
    rig::TempDir dir;
    std::vector<scan::ScannedFile> files;
    std::string expected;
    for (int f = 1; f <= 3; ++f) {
        std::string text;
        for (int i = 0; i < 2000; ++i) {
            const std::string line = "zip " + std::to_string(f) + "-" + std::to_string(i);
            text += line + "\r\n";
            expected += line + "|\n";
        }
        files.push_back(writeCatalogue(dir, static_cast<std::size_t>(f), text));
    }
    for (const std::uint64_t kept : {std::uint64_t{5}, std::uint64_t{2500}}) {
        for (const unsigned threads : {1u, 4u}) {
            scan::ParallelScanOptions options;
            options.formattedLines = kept;
            options.chunkBytes = 4096;
            options.slotBytes = 256;
            options.threads = threads;
            std::string lines;
            std::uint64_t found = 0;
            for (const FileResult& result : inParallel(files, "zip", options)) {
                lines += result.lines;
                found += result.found;
            }
            EXPECT_EQ(found, 6000u);
            const std::size_t firstLines = [&] {
                std::size_t end = 0;
                for (std::uint64_t n = 0; n < kept; ++n) end = expected.find('\n', end) + 1;
                return end;
            }();
            EXPECT_EQ(lines.substr(0, firstLines), expected.substr(0, firstLines)) << kept << " kept, " << threads << " threads";
        }
    }
}

// The files are cut by the sizes they have before the scan; one that grew since, or whose
// name is spelt in another case on the disk, is still scanned to its end.
TEST(ParallelLineScan, AFileGrownSinceOrInAnotherCaseIsScannedToItsEnd) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "zip " + std::to_string(i) + "\r\n";
    for (const char* name : {"CD1.DAT", "CD2.DAT", "cd3.dat"}) rig::writeFile(dir.path() / name, text);
    std::vector<scan::ScannedFile> files;
    for (const char* name : {"CD1.DAT", "CD2.DAT", "CD3.DAT"}) files.push_back({dir.path() / name, name});
    // Grows the second file once the scan has begun: its thread is still at the first,
    // which is many chunks long.
    class GrowingSecond final : public scan::OrderedHits {
    public:
        GrowingSecond(const std::filesystem::path& file, std::vector<FileResult>& results) : file_(file), results_(results) {}
        void started(std::size_t index) override {
            if (index == 0) rig::writeFile(file_, rig::readFile(file_) + "zip am Ende\r\n");
        }
        void block(std::size_t index, const scan::HitBlock& block) override { results_[index].lines += block.bytes; }
        void ended(std::size_t, std::exception_ptr) override {}

    private:
        std::filesystem::path file_;
        std::vector<FileResult>& results_;
    };
    scan::ParallelScanOptions options;
    options.chunkBytes = options.longestChunk = 1000;
    options.threads = 1;
    std::vector<FileResult> results(files.size());
    GrowingSecond hits(files[1].path, results);
    scan::scanFilesInOrder(files, "zip", formatLine, hits, options);
    const auto expected = oneAfterAnother(files, "zip", scan::kLineHold);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(results[i].lines, expected[i].lines) << files[i].name;
    EXPECT_TRUE(results[1].lines.ends_with("zip 2999|\nzip am Ende|\n"));
    EXPECT_TRUE(results[2].lines.ends_with("zip 2999|\n"));
}

// Throws when the first block arrives, while the threads still have much to hand over.
class FailingHits final : public scan::OrderedHits {
public:
    void block(std::size_t, const scan::HitBlock&) override { throw std::runtime_error("full disk"); }
    void ended(std::size_t, std::exception_ptr) override {}
};

TEST(ParallelLineScan, AFailureOfTheCallerStopsTheThreadsAndReachesTheCaller) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "zip\r\n";
    std::vector<scan::ScannedFile> files;
    for (std::size_t i = 1; i <= 8; ++i) files.push_back(writeCatalogue(dir, i, text));
    for (unsigned threads : {1u, 8u}) {
        scan::ParallelScanOptions options;
        options.chunkBytes = 1000;
        options.slotBytes = 10;
        options.threads = threads;
        FailingHits hits;
        EXPECT_THROW(scan::scanFilesInOrder(files, "zip", formatLine, hits, options), std::runtime_error) << threads;
    }
}

}  // namespace

// One thread per processor, as many as the memory allows: the command line's hold leaves
// room for this machine's 15, a hold of 1 MiB for only one.
TEST(ParallelLineScan, ThreadsFollowTheProcessorsWithinTheMemory) {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_GE(scan::scanThreads({}, 7), std::min(processors, 15u));
    scan::ParallelScanOptions shortLines;
    shortLines.hold = 80;
    EXPECT_GE(scan::scanThreads(shortLines, 7), std::min(processors, 15u));
    EXPECT_LE(scan::scanThreads(shortLines, 7), processors);
    shortLines.threads = 1;
    EXPECT_EQ(scan::scanThreads(shortLines, 7), 1u);
    scan::ParallelScanOptions wideLines;
    wideLines.hold = 1024 * 1024;
    EXPECT_EQ(scan::scanThreads(wideLines, 7), 1u);
}

// Confined to two processors (as by taskset), a scan runs two threads, not one for each
// processor of the machine.
TEST(ParallelLineScan, ThreadsFollowTheProcessorsTheProcessMayRunOn) {
    if (std::thread::hardware_concurrency() < 3) GTEST_SKIP() << "needs three processors";
    unsigned confined = 0;
    std::thread([&] {
        cpu_set_t two;
        CPU_ZERO(&two);
        CPU_SET(0, &two);
        CPU_SET(1, &two);
        if (::sched_setaffinity(0, sizeof two, &two) == 0) confined = scan::scanThreads({}, 7);
    }).join();
    EXPECT_EQ(confined, 2u);
}
