#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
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

// Catalogues of every kind of line end, lines at and across every stretch end, long lines,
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

TEST(ParallelLineScan, HandsOnWhatOneScanAfterAnotherFindsWhateverTheStretchesBlocksAndThreads) {
    rig::TempDir dir;
    const auto files = catalogues(dir);
    const auto expected = oneAfterAnother(files, "zip", 40);
    ASSERT_GT(expected[0].found, 150u);
    ASSERT_EQ(expected[1].cut, 1u);
    struct Shape {
        std::uint64_t stretch, shortest;
        std::size_t block;
        std::uint64_t blockLines;
        std::size_t perStretch, held, ahead;
        unsigned threads;
    };
    // A held limit of 1 lets only the stretch being taken hand blocks over. Where the
    // shortest stretch is shorter, stretches are cut shorter as hits turn up.
    for (const Shape& shape : {Shape{1, 1, 1, 1, 1, 1, 1, 4}, Shape{7, 7, 10, 3, 1, 1, 2, 3}, Shape{64, 64, 1, 100, 2, 200, 3, 2},
                               Shape{333, 333, 100, 5, 1, 1000, 1, 1}, Shape{50, 50, 1, 1, 1, 1, 64, 8},
                               Shape{900, 3, 16, 2, 1, 160, 8, 4}, Shape{5000, 100, 64, 8, 2, 4000, 64, 8},
                               Shape{1 << 20, 128 * 1024, 64 * 1024, 4096, 2, 4 << 20, 64, 8}}) {
        scan::ParallelScanOptions options;
        options.hold = 40;
        options.stretchBytes = shape.stretch;
        options.shortestStretch = shape.shortest;
        options.blockBytes = shape.block;
        options.blockLines = shape.blockLines;
        options.blocksPerStretch = shape.perStretch;
        options.heldBytes = shape.held;
        options.stretchesAhead = shape.ahead;
        options.threads = shape.threads;
        EXPECT_EQ(inParallel(files, "zip", options), expected) << "stretches of " << shape.stretch << " bytes";
    }
}

// Where hits are rare the caller scans stretches too, and one it takes may turn out full of
// hits: what it hands over keeps its place all the same.
TEST(ParallelLineScan, StretchesTheCallerScansKeepTheirPlace) {
    rig::TempDir dir;
    std::string rare, thenDense;
    for (int i = 0; i < 4000; ++i) rare += "Zeile " + std::to_string(i) + (i % 997 == 0 ? " zip\r\n" : " nichts\r\n");
    for (int i = 0; i < 3000; ++i) thenDense += i < 2000 ? "nichts hier\r\n" : "zip " + std::to_string(i) + "\r\n";
    std::vector<scan::ScannedFile> files;
    for (std::size_t i = 1; i <= 6; ++i) files.push_back(writeCatalogue(dir, i, i % 3 == 0 ? thenDense : rare));
    const auto expected = oneAfterAnother(files, "zip", scan::kLineHold);
    for (const std::size_t held : {std::size_t{1}, std::size_t{64}, std::size_t{1} << 20}) {
        scan::ParallelScanOptions options;
        options.stretchBytes = 2000;
        options.shortestStretch = 500;
        options.blockBytes = 32;
        options.heldBytes = held;
        options.threads = 2;
        EXPECT_EQ(inParallel(files, "zip", options), expected) << "held " << held;
    }
}

// The caller, which never waits for room, scans only the shortest stretches: where hits
// were rare and then come on every line, what it finds in one stretch stays small, and what
// waits to be handed on stays near the held bytes.
TEST(ParallelLineScan, WhatWaitsToBeHandedOnStaysBoundedWhenRareHitsTurnDense) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 60000; ++i) text += "Zeile ohne Treffer, nur ein wenig Text\r\n";
    for (int i = 0; i < 40000; ++i) text += "zip\n";
    std::vector<scan::ScannedFile> files;
    for (std::size_t i = 1; i <= 4; ++i) files.push_back(writeCatalogue(dir, i, text));
    scan::ParallelScanOptions options;
    options.stretchBytes = 256 * 1024;
    options.shortestStretch = 1024;
    options.blockBytes = 256;
    options.heldBytes = 4096;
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
    // The held bytes, a block or two per thread and stretch on the way, and the caller's
    // shortest stretch: far below a long stretch full of hits (about 320 KiB here).
    EXPECT_LT(mostWaiting.load(), 32 * 1024);
}

TEST(ParallelLineScan, TheEndOfTextMarkEndsAFileInWhicheverStretchItStands) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 100; ++i) text += "zip " + std::to_string(i) + (i == 40 ? " vor\x1A nach\r\n" : "\r\n");
    rig::writeFile(dir.path() / "CD1.DAT", text);
    rig::writeFile(dir.path() / "CD2.DAT", "zip danach\r\n");
    const std::vector<scan::ScannedFile> files = {{dir.path() / "CD1.DAT", "CD1.DAT"}, {dir.path() / "CD2.DAT", "CD2.DAT"}};
    scan::ParallelScanOptions options;
    options.stretchBytes = 50;
    options.blockLines = 1;
    const auto results = inParallel(files, "ZIP", options);
    EXPECT_EQ(results[0].found, 41u);
    EXPECT_TRUE(results[0].lines.ends_with("zip 39|\nzip 40 vor|\n"));
    EXPECT_EQ(results[1].lines, "zip danach|\n");
    EXPECT_EQ(results, oneAfterAnother(files, "ZIP", scan::kLineHold));
}

// The line is read on past the end of its stretch in many small reads.
TEST(ParallelLineScan, ALineFarLongerThanItsStretchIsScannedToItsEnd) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "CD1.DAT", "zip davor\r\n" + std::string(20000, 'x') + "zip\r\nzip danach\r\n");
    scan::ParallelScanOptions options;
    options.hold = 10;
    options.stretchBytes = 100;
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

// Files are opened a few ahead, several at once, and whichever opening ends first: what
// each holds, and each that cannot be read, still comes in the files' order.
TEST(ParallelLineScan, FilesOpenedAheadKeepTheirOrderAndTheirErrors) {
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
    for (const unsigned threads : {2u, 4u, 8u}) {
        scan::ParallelScanOptions options;
        options.stretchBytes = 40;
        options.shortestStretch = 20;
        options.blockBytes = 16;
        options.threads = threads;
        EXPECT_EQ(inParallel(files, "zip", options), expected) << threads << " threads";
    }
}

// Where hits are rare the caller takes stretches itself, and so meets files that cannot be
// opened as often as the threads do: each is handed on with its error and the scan goes on,
// however few stretches may be started ahead.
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
    for (const std::size_t ahead : {1, 2, 64}) {
        for (const unsigned threads : {2u, 8u}) {
            scan::ParallelScanOptions options;
            options.stretchesAhead = ahead;
            options.threads = threads;
            EXPECT_EQ(inParallel(files, "zip", options), expected) << ahead << " ahead, " << threads << " threads";
        }
    }
}

// A block is filled in room made for a whole block before its first line, a block the
// caller gave back or a new one, rather than grown line by line: only the first block of a
// stretch starts without it.
TEST(ParallelLineScan, EveryBlockAfterAStretchsFirstStartsWithRoomForAWholeBlock) {
    rig::TempDir dir;
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "zip " + std::to_string(i) + " ein Treffer auf jeder Zeile\r\n";
    const std::vector<scan::ScannedFile> files{writeCatalogue(dir, 1, text)};
    scan::ParallelScanOptions options;
    options.blockBytes = 1024;
    options.threads = 2;
    std::vector<std::size_t> roomAtStart;  // one scanning thread: the file is one stretch
    const auto format = [&](std::size_t index, const scan::FoundLine& line, std::string& out) {
        if (out.empty()) roomAtStart.push_back(out.capacity());
        formatLine(index, line, out);
    };
    Recorder recorder(files.size());
    scan::scanFilesInOrder(files, "zip", format, recorder, options);
    ASSERT_EQ(recorder.results[0].found, 2000u);
    ASSERT_GT(roomAtStart.size(), 2u);
    for (std::size_t i = 1; i < roomAtStart.size(); ++i) EXPECT_GE(roomAtStart[i], options.blockBytes) << "block " << i;
}

TEST(ParallelLineScan, OnlyTheFirstLinesOfAStretchAreFormattedButAllAreCounted) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "CD1.DAT", "zip 1\r\nzip 2\r\nzip 3\r\nzip 4\r\n");
    scan::ParallelScanOptions options;
    options.formattedLines = 2;
    const auto results = inParallel({{dir.path() / "CD1.DAT", "CD1.DAT"}}, "zip", options);
    EXPECT_EQ(results[0].lines, "zip 1|\nzip 2|\n");
    EXPECT_EQ(results[0].found, 4u);
}

// Once the caller holds the first lines it keeps, later stretches are only counted; the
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
            options.stretchBytes = 4096;
            options.shortestStretch = 1024;
            options.blockBytes = 256;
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
        options.stretchBytes = 1000;
        options.blockLines = 10;
        options.threads = threads;
        FailingHits hits;
        EXPECT_THROW(scan::scanFilesInOrder(files, "zip", formatLine, hits, options), std::runtime_error) << threads;
    }
}

}  // namespace
