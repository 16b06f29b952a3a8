#pragma once
// Sorted runs of the entries of a wide directory, written one after another to an unnamed
// temporary file and merged back in order, so that such a directory is read from the drive
// once however many entries it holds, while memory stays a few buffers. The file has no
// name: nothing of it is left behind whatever happens to the program.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "dos/entry_date.h"
#include "dos/host_directory.h"

namespace dos {

// One entry as a run stores it: the order's key, the kind, and the entry's stored bytes (its
// name, its place and its node, as the batch keeps them).
struct RunRecord {
    std::uint64_t prefix = 0;
    std::uint64_t secondPrefix = 0;  // the next eight upper-cased bytes
    std::uint32_t position = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t placeLength = 0;
    std::uint8_t flags = 0;
    std::string_view stored;
    std::uint64_t size = 0;  // what the listing records beside the entry
    EntryDate date;
    std::string_view name() const { return stored.substr(0, nameLength); }
};

// The order of the listing on two entries given by prefix (the first eight upper-cased bytes
// of the name, big-endian, 0 past its end), name and position.
bool inListingOrder(std::uint64_t prefixA, std::string_view nameA, std::uint32_t positionA, std::uint64_t prefixB,
                    std::string_view nameB, std::uint32_t positionB);

struct Run {
    std::uint64_t start = 0, end = 0;  // bytes of the file
};

class RunFile {
public:
    // An unnamed file in `dir`; null where the directory cannot hold one.
    static std::shared_ptr<RunFile> open(const std::filesystem::path& dir);

    std::uint64_t size() const { return size_; }
    // Throw dos::Error when the file cannot be written or read.
    void append(const char* bytes, std::size_t n);
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t n) const;

private:
    explicit RunFile(OwnedFd fd) : fd_(std::move(fd)) {}
    OwnedFd fd_;
    std::uint64_t size_ = 0;
};

// Writes one run after another at the end of the file, through one buffer.
class RunWriter {
public:
    explicit RunWriter(std::shared_ptr<RunFile> file) : file_(std::move(file)) {}
    void begin();
    void add(const RunRecord& record);
    Run end();

private:
    void flush();
    std::shared_ptr<RunFile> file_;
    std::vector<char> buffer_;
    Run run_;
};

// Several runs read together in the listing's order. Each run is read through a buffer of
// its own; as many runs as `fanIn` at most are merged at once, so more are first merged
// into longer ones at the end of the file.
class RunMerge {
public:
    static constexpr std::size_t fanIn = 16;

    RunMerge(std::shared_ptr<RunFile> file, std::vector<Run> runs);
    ~RunMerge();
    RunMerge(RunMerge&&) noexcept;
    RunMerge& operator=(RunMerge&&) noexcept;

    bool done() const;
    // The first entry not yet taken; valid until pop().
    const RunRecord& top() const;
    void pop();

private:
    class Reader;
    void start(std::vector<Run> runs);
    void siftDownTop();
    bool later(std::size_t a, std::size_t b) const;
    std::shared_ptr<RunFile> file_;
    std::vector<std::unique_ptr<Reader>> readers_;
    std::vector<std::size_t> heap_;  // of readers, the first entry first
};

}  // namespace dos
