#include "copy/block_copy.h"

#include <algorithm>
#include <memory>

#include "dos/errors.h"

namespace copy {

namespace {

// Blocks are shown one by one but moved in chunks of 1 MiB: far fewer system calls, big
// enough for the writer to pass them straight on, and one fixed buffer whatever the file's
// size. The kernel copies into and out of a page-aligned buffer markedly faster.
constexpr std::uint64_t kBlocksPerChunk = 256;
constexpr std::uint64_t kChunkSize = kBlocksPerChunk * kCopyBlockSize;
// When the kernel copies from where the bytes lie (a host file, an image of plain sectors),
// no buffer limits the step: 8 MiB per call.
constexpr std::uint64_t kBlocksPerKernelCopy = 2048;

struct alignas(4096) Chunk {
    char bytes[kChunkSize];
};

// The source ended before the size it announced.
struct SourceEnded {};

void readExactly(dos::Reader& source, char* buffer, std::uint64_t n) {
    std::uint64_t got = 0;
    while (got < n) {
        std::size_t part = source.read(buffer + got, static_cast<std::size_t>(n - got));
        if (part == 0) throw SourceEnded{};
        got += part;
    }
}

class BlockCopy {
public:
    BlockCopy(dos::Reader& source, dos::Writer& target, const CopyProgress& progress)
        : source_(source), target_(target), progress_(progress), size_(source.size()), chunk_(std::make_unique_for_overwrite<Chunk>()) {}

    CopyOutcome run() {
        try {
            if (size_ <= kCopyBlockSize) copySingleBlock();
            else copyBlocks();
            target_.commit();
            progress_(size_, true);
            return CopyOutcome::Copied;
        } catch (const dos::Error&) {
            return failed();
        } catch (const SourceEnded&) {
            return failed();
        }
    }

private:
    CopyOutcome failed() const { return writing_ ? CopyOutcome::WriteFailed : CopyOutcome::SourceFailed; }

    void copySingleBlock() {
        readExactly(source_, chunk_->bytes, size_);
        writing_ = true;
        target_.write(chunk_->bytes, static_cast<std::size_t>(size_));
    }

    void copyBlocks() {
        const std::uint64_t blocks = size_ / kCopyBlockSize;
        // The first block is read alone: a source that cannot even be read that far is the
        // wrong CD, anything after it a failed copy.
        readExactly(source_, chunk_->bytes, kCopyBlockSize);
        writing_ = true;
        moveBytes(0, kCopyBlockSize, true);
        showBlocksOnFile(0, 1);
        for (std::uint64_t done = 1; done < blocks;) {
            const std::uint64_t count = std::min(chunkEnd(done), blocks) - done;
            moveBytes(done * kCopyBlockSize, count * kCopyBlockSize, false);
            showBlocksOnFile(done, count);
            done += count;
        }
        moveBytes(blocks * kCopyBlockSize, size_ - blocks * kCopyBlockSize, false);
    }

    // The blocks after the first `done` ones, now on file.
    void showBlocksOnFile(std::uint64_t done, std::uint64_t count) {
        for (std::uint64_t i = 1; i <= count; ++i) progress_((done + i) * kCopyBlockSize, false);
    }

    // Chunks end on multiples of their size: the page cache copies aligned ranges faster.
    std::uint64_t chunkEnd(std::uint64_t block) const {
        const std::uint64_t step = kernelCopy_ ? kBlocksPerKernelCopy : kBlocksPerChunk;
        return (block / step + 1) * step;
    }

    // On return the bytes are on file, none held back in the writer, and on their way to
    // the disc where the target's commit would wait for them.
    void moveBytes(std::uint64_t offset, std::uint64_t n, bool inChunk) {
        if (n == 0) return;
        putOnFile(offset, n, inChunk);
        target_.startWriteback();
    }

    // Where the source's bytes lie in a host file, the kernel copies them itself;
    // otherwise they pass through the chunk, read in order. `inChunk`: the bytes are there
    // already.
    void putOnFile(std::uint64_t offset, std::uint64_t n, bool inChunk) {
        if (kernelCopy_ && target_.copyFrom(source_, offset, n)) return;
        kernelCopy_ = false;
        if (inChunk) {
            target_.write(chunk_->bytes, static_cast<std::size_t>(n));
        } else {
            for (std::uint64_t moved = 0; moved < n; moved += kChunkSize) {
                const std::uint64_t part = std::min(kChunkSize, n - moved);
                readExactly(source_, chunk_->bytes, part);
                target_.write(chunk_->bytes, static_cast<std::size_t>(part));
            }
        }
        target_.flush();
    }

    dos::Reader& source_;
    dos::Writer& target_;
    const CopyProgress& progress_;
    const std::uint64_t size_;
    std::unique_ptr<Chunk> chunk_;
    bool writing_ = false;
    bool kernelCopy_ = true;
};

}  // namespace

CopyOutcome copyInBlocks(dos::Reader& source, dos::Writer& target, const CopyProgress& progress) {
    return BlockCopy(source, target, progress).run();
}

}  // namespace copy
