#pragma once
// One chunk of an open host file as a reader of its own: the lines that start in
// [begin, end), from the first line start at or after `begin` to the line end that closes
// the last of them (in a file's last chunk, to the end of the file). A line starts at 0 and
// after each CR and each LF, so the chunks of a file hold each of its lines exactly once.
// Chunks of one file are read side by side through the same descriptor.

#include <cstdint>
#include <string>

#include "dos/io.h"

namespace scan {

class ChunkReader final : public dos::Reader {
public:
    // `name` is the file's DOS name, for messages; it must outlive the reader.
    ChunkReader(int fd, const std::string& name, std::uint64_t begin, std::uint64_t end, bool last)
        : fd_(fd), name_(name), pos_(begin), end_(end), last_(last) {}

    std::size_t read(char* buffer, std::size_t n) override;
    std::uint64_t size() const override { return end_; }

private:
    std::size_t withinChunk(std::size_t n) const;
    std::size_t served(const char* buffer, std::size_t got);
    std::size_t firstLines(char* buffer, std::size_t n);
    std::size_t restOfLastLine(char* buffer, std::size_t n);
    std::size_t readAt(char* buffer, std::size_t n);

    int fd_;
    const std::string& name_;
    std::uint64_t pos_;
    const std::uint64_t end_;
    const bool last_;
    bool started_ = false, done_ = false, lineEnded_ = false;
    std::size_t restPiece_ = 4096;
};

}  // namespace scan
