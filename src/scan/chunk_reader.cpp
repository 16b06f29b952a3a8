#include "scan/chunk_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

}  // namespace

std::size_t ChunkReader::read(char* buffer, std::size_t n) {
    if (done_ || n == 0) return 0;
    if (!started_) {
        started_ = true;
        if (pos_ > 0) return firstLines(buffer, n);
    }
    if (last_ || pos_ < end_) return served(buffer, readAt(buffer, last_ ? n : withinChunk(n)));
    return restOfLastLine(buffer, n);
}

std::size_t ChunkReader::withinChunk(std::size_t n) const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(n, end_ - pos_));
}

// Bytes just read at the position, handed out; none is the end.
std::size_t ChunkReader::served(const char* buffer, std::size_t got) {
    if (got == 0) {
        done_ = true;
        return 0;
    }
    pos_ += got;
    lineEnded_ = isLineEnd(buffer[got - 1]);
    return got;
}

// The first read of a chunk that is not the file's first: what follows the first line end
// at or after `begin` - 1, or nothing when no line starts in the chunk.
std::size_t ChunkReader::firstLines(char* buffer, std::size_t n) {
    --pos_;
    while (pos_ < end_) {
        const std::size_t got = readAt(buffer, withinChunk(n));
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

// Past the chunk: the rest of its last line, to its line end. Read in growing pieces, as
// what lies behind the line end is the next chunk's and is read again there.
std::size_t ChunkReader::restOfLastLine(char* buffer, std::size_t n) {
    if (lineEnded_) {
        done_ = true;
        return 0;
    }
    std::size_t got = readAt(buffer, std::min(n, restPiece_));
    restPiece_ = std::min(2 * restPiece_, n);
    if (const char* lineEnd = firstLineEnd(buffer, got)) got = static_cast<std::size_t>(lineEnd - buffer) + 1;
    return served(buffer, got);
}

std::size_t ChunkReader::readAt(char* buffer, std::size_t n) {
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(pos_));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) dos::throwSystemError(dos::op::read(), name_, errno);
    }
}

}  // namespace scan
